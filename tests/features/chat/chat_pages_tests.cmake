# The chat's quieter pages (search, moderation, name reports, storage, the policy, the chat
# settings section) through the screen harness against the demo service, with the real chat
# engine over a temporary database. Shots under shots/chat/.
qm_add_test(chat_pages_tests
  SOURCES
    chat/chat_policy_page_test.cpp
    chat/chat_search_page_test.cpp
    chat/chat_settings_section_test.cpp
    chat/chat_moderation_page_test.cpp
    chat/chat_name_reports_test.cpp
    chat/chat_storage_page_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(chat_pages_tests PRIVATE "${CMAKE_SOURCE_DIR}/tests/app/core" "${CMAKE_SOURCE_DIR}/tests/support")
