# Tests of the module: The test detail: permissions, lifecycle, archive, daily tests, retakes, starting or resuming.
qm_add_test(test_detail_feature_tests
  SOURCES
    tests/detail/daily_tests_test.cpp
    tests/detail/test_detail_controller_test.cpp
    tests/detail/test_detail_screen_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
