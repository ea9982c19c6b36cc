# Tests of the dispute, progress and question-quality screens over the demo service.
qm_add_test(dispute_screens_tests
  SOURCES
    disputes/disputes_screen_test.cpp
    disputes/tutor_screens_test.cpp
    disputes/progress_screens_test.cpp
    disputes/quality_screens_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(dispute_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/disputes")
