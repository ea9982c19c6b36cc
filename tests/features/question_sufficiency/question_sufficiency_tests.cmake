# The question sufficiency screens: the shared texts, bars and pill, the discipline options, the
# course list with its search, order and discipline picker, and one course's topics and points,
# over the demo service.
qm_add_test(question_sufficiency_screens_tests
  SOURCES
    question_sufficiency/sufficiency_text_test.cpp
    question_sufficiency/sufficiency_list_test.cpp
    question_sufficiency/sufficiency_course_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(question_sufficiency_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/exam_formats")
