# Tests of the notification centre: the relative times, which links open, opening and marking
# read over a held transport, and the screen against the fake service (with the notices tests'
# rigs).
qm_add_test(notification_centre_tests
  SOURCES
    notifications/notifications_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(notification_centre_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/notices")
