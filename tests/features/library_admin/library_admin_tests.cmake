# Tests of the staff's library tree, library curators, a class's content access and the discipline
# pages through the screen harness against the demo service.
qm_add_test(library_admin_screens_tests
  SOURCES library_admin/library_tree_test.cpp library_admin/library_curators_test.cpp
    library_admin/entitlements_test.cpp library_admin/disciplines_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(library_admin_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/library_admin")
