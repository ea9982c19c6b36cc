# Tests of the vasks/vasks screens: the Vasks tab through the screen harness against the fake
# service (shots under shots/spaces/).
qm_add_test(vasks_tests
  SOURCES vasks/vasks_screen_test.cpp vasks/archived_vasks_test.cpp vasks/my_class_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(vasks_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}" "${CMAKE_CURRENT_LIST_DIR}/../tests/scope")
