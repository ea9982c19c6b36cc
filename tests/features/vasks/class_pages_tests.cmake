# Tests of the vasks/class_pages screens: a class's courses and a course's outline through the
# screen harness against the fake service, and the real-names switch (shots under shots/spaces/).
qm_add_test(class_pages_tests
  SOURCES vasks/class_courses_test.cpp vasks/class_outline_test.cpp vasks/name_policy_switch_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(class_pages_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}"
  "${CMAKE_CURRENT_LIST_DIR}/../tests/scope")
