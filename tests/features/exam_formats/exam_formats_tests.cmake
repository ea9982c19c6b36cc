# The exam formats: the draft and its labels, the format editor's rules over the demo service,
# its screen with the section editor and topic picker, and the practice papers of a class.
qm_add_test(exam_formats_screens_tests
  SOURCES
    exam_formats/format_draft_test.cpp
    exam_formats/exam_format_editor_test.cpp
    exam_formats/exam_papers_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(exam_formats_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/exam_formats")
