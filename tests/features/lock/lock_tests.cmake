# Tests of the fingerprint lock screen "/lock": the screen through the screen harness over a
# fake Windows Hello, and the routes it may open after unlocking.
qm_add_test(lock_screen_tests
  SOURCES lock/lock_screen_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(lock_screen_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
