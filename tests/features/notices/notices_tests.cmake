# Tests of the notices screens: the wording table, the shared
# conversation, the notice strip, the service team's controllers, and the screens through the
# screen harness against the fake service.
qm_add_test(notices_tests
  SOURCES
    notices/notice_labels_test.cpp
    notices/inbox_conversation_test.cpp
    notices/notice_strip_test.cpp
    notices/member_screens_test.cpp
    notices/compose_test.cpp
    notices/admin_test.cpp
    notices/admin_screens_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(notices_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
