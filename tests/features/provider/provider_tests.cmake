# Tests of the provider/provider screens: the words of both sides, and the provider classes,
# roster and enrolment pages through the screen harness against the fake service (shots under
# shots/spaces/).
qm_add_test(provider_tests
  SOURCES provider/provider_texts_test.cpp provider/provider_screens_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(provider_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../vasks")
