# The conversation: message text, the controller over the real chat engine (a temporary
# database, a scripted server and hand-driven streams), and the screens through the screen
# harness against the fake service's demo (shots under shots/chat/).
find_package(SQLite3 REQUIRED)
qm_add_test(chat_conversation_tests
  SOURCES
    chat/message_text_test.cpp
    chat/chat_controller_test.cpp
    chat/chat_screens_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service SQLite::SQLite3 Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(chat_conversation_tests PRIVATE "${CMAKE_SOURCE_DIR}/tests/app/core/chat"
  "${CMAKE_SOURCE_DIR}/tests/app/core/local_db" "${CMAKE_SOURCE_DIR}/tests/app/core/http" "${CMAKE_SOURCE_DIR}/tests/app/core"
  "${CMAKE_SOURCE_DIR}/tests/support")
