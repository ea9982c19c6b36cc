# Tests of the module: Review sessions: the review code, the session screen, the panel and card, the projector views.
# The pages run through the screen harness against the fake service and its demo review.
qm_add_test(review_feature_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/review_code_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/review_session_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/review_panel_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/review_widgets_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(review_feature_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
