# Tests of the privacy/privacy screens: export statuses and downloads, the failed list load,
# the request and the erasure, through the screen harness against the fake service.
qm_add_test(privacy_tests
  SOURCES privacy/privacy_page_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(privacy_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
