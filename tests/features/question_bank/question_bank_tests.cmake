# Tests of the question bank: the block parser on its own, and the screens over the demo service
# (with the rig of the question-quality screens, tests/features/disputes/quality_rig.h).
qm_add_test(question_block_parser_tests
  SOURCES
    question_bank/question_block_parser_test.cpp
  LIBS qm_app Qt6::Core)
qm_add_test(question_bank_screens_tests
  SOURCES
    question_bank/question_compose_test.cpp
    question_bank/question_detail_test.cpp
    question_bank/question_fixes_test.cpp
    question_bank/question_browse_test.cpp
    question_bank/resource_detail_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(question_bank_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/disputes" "${CMAKE_CURRENT_SOURCE_DIR}/question_bank")
