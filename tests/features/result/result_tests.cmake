# Tests of the result module: the topic-state wording, the result page's texts, its controller
# over the real services against the fake service, and the page with its sheets through the
# screen harness (shots under shots/result/).
qm_add_test(result_feature_tests
  SOURCES
    result/topic_states_test.cpp
    result/result_texts_test.cpp
    result/result_controller_test.cpp
    result/result_screen_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(result_feature_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
