# Tests of the marketing/expert_interest screens: the paged list by status and one entry's
# page, through the screen harness against the demo entries, and their wording.
qm_add_test(marketing_expert_interest_tests
  SOURCES marketing/expert_interest_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(marketing_expert_interest_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_SOURCE_DIR}/tests/features/institutions")
