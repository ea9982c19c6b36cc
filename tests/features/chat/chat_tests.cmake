# The conversation: message text, the controller over the real chat engine (a temporary
# database, a scripted server and hand-driven streams), and the screens through the screen
# harness against the fake service's demo (shots under shots/chat/).
find_package(SQLite3 REQUIRED)
qm_add_test(chat_conversation_tests
  SOURCES
    chat/message_text_test.cpp
    chat/chat_controller_test.cpp
    chat/chat_screens_test.cpp
    chat/chat_camera_test.cpp
    chat/chat_list_test.cpp
    chat/shared_question_card_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service SQLite::SQLite3 Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(chat_conversation_tests PRIVATE "${CMAKE_SOURCE_DIR}/tests/app/core/chat"
  "${CMAKE_SOURCE_DIR}/tests/app/core/local_db" "${CMAKE_SOURCE_DIR}/tests/app/core/http" "${CMAKE_SOURCE_DIR}/tests/app/core"
  "${CMAKE_SOURCE_DIR}/tests/support")
# A retry tapped during a flush once released a row's text one time too many; the heap broke only
# in the next test of the same process, and each test above runs in a process of its own. The
# conversation tests run once more together, the retry followed by the tests after it.
add_test(NAME chat_conversation_tests_in_one_process
  COMMAND chat_conversation_tests "--gtest_filter=ConversationTest.*")
set_tests_properties(chat_conversation_tests_in_one_process PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
