# Tests of the outlines/outlines screens: the library outline editor's rules and the editor over
# the demo through the screen harness (shots under shots/outlines/).
qm_add_test(outlines_tests
  SOURCES outlines/library_outline_test.cpp outlines/outline_submissions_test.cpp
    outlines/uncited_nodes_test.cpp
    outlines/outline_import_test.cpp outlines/outline_proposal_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(outlines_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}" "${CMAKE_CURRENT_LIST_DIR}/../my_space"
  "${CMAKE_CURRENT_LIST_DIR}/../vasks" "${CMAKE_CURRENT_LIST_DIR}/../tests/scope")
