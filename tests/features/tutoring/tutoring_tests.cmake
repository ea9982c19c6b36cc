# Tests of the tutoring screens through the screen harness against the demo Library tutors.
qm_add_test(tutoring_screens_tests
  SOURCES tutoring/tutoring_screens_test.cpp tutoring/pool_screens_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(tutoring_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/library" "${CMAKE_CURRENT_SOURCE_DIR}/tutoring")
