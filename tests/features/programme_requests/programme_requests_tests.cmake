# Programme and directory administration over the demo service: the programme list, programme
# creation, the verification and node request queues, and the class and programme request queues.
qm_add_test(programme_requests_screens_tests
  SOURCES
    programme_requests/programme_list_test.cpp
    programme_requests/programme_create_test.cpp
    programme_requests/verification_queue_test.cpp
    programme_requests/class_requests_test.cpp
    programme_requests/programme_requests_queue_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(programme_requests_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/programme_requests")
