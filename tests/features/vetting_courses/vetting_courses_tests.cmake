# The vetters' starting page over the demo service: its counts and rows with difficulty checks on
# and off, the search field, the queue's arguments, coming back from a queue and pages that a
# search overtook.
qm_add_test(vetting_courses_screens_tests
  SOURCES
    vetting_courses/vetting_courses_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(vetting_courses_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/exam_formats")
