# Tests of programme administration (management and subjects) over the demo service.
qm_add_test(programme_admin_screens_tests
  SOURCES
    programme_admin/programme_manage_test.cpp
    programme_admin/programme_subjects_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(programme_admin_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/programme_admin")
