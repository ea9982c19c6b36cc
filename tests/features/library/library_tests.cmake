# Tests of the Library screen and its asking dialog through the screen harness against the demo
# Library.
qm_add_test(library_screens_tests
  SOURCES library/library_screen_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(library_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/library")
