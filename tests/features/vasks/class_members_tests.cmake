# Tests of the vasks/class_members screen: the members of a class through the screen harness
# against the fake service, and the removal question (shots under shots/spaces/).
qm_add_test(class_members_tests
  SOURCES vasks/class_members_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(class_members_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}"
  "${CMAKE_CURRENT_LIST_DIR}/../tests/scope")
