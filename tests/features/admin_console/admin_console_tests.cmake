# Tests of the administration console's screens over the demo service.
qm_add_test(admin_console_screens_tests
  SOURCES
    admin_console/people_flags_test.cpp
    admin_console/usage_generation_test.cpp
    admin_console/chat_policy_admin_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(admin_console_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/admin_console")
