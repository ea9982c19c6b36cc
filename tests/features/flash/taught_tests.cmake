# Tests of the taught topics page and its controller, and the topic test review: the controller
# over answers released by hand (late answers included), the wording, and both pages through the
# screen harness against the demo service (shots under shots/flash/).
qm_add_test(taught_feature_tests
  SOURCES
    flash/taught_controller_test.cpp
    flash/taught_screen_test.cpp
    flash/topic_test_review_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(taught_feature_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../tests/scope")
