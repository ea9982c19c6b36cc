# The chat engine: the event-stream reader, sync and the channel list, the live stream, the
# outbox (with a crash test in a child process), the message cache and storage ceiling,
# pictures, the policy gate, the composer's state and quiet hours, and the operations.
find_package(SQLite3 REQUIRED)
qm_add_test(chat_tests
  SOURCES
    core/chat/chat_event_stream_test.cpp
    core/chat/chat_sync_test.cpp
    core/chat/chat_live_test.cpp
    core/chat/chat_outbox_test.cpp
    core/chat/chat_outbox_crash_test.cpp
    core/chat/chat_policy_test.cpp
    core/chat/chat_control_test.cpp
    core/chat/chat_storage_test.cpp
  LIBS qm_core_chat qm_core_local_db qm_core_app_lock qm_core_preferences qm_core_services platform quillmere_api_client
       qm_fake_service SQLite::SQLite3 Qt6::Network QCoro6::Network)
target_include_directories(chat_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/chat" "${CMAKE_CURRENT_SOURCE_DIR}/core/local_db"
                           "${CMAKE_CURRENT_SOURCE_DIR}/core/http" "${CMAKE_CURRENT_SOURCE_DIR}/core")

# The child process of the crash test: enqueues and flushes messages until it is killed.
add_executable(chat_outbox_crash_child core/chat/chat_outbox_crash_child.cpp)
target_link_libraries(chat_outbox_crash_child PRIVATE qm_core_chat qm_core_local_db qm_core_app_lock qm_core_preferences
                      qm_core_services platform quillmere_api_client SQLite::SQLite3 Qt6::Network QCoro6::Network)
target_include_directories(chat_outbox_crash_child PRIVATE "${CMAKE_SOURCE_DIR}")
set_target_properties(chat_outbox_crash_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
target_compile_definitions(chat_tests PRIVATE QM_CHAT_CRASH_CHILD="$<TARGET_FILE:chat_outbox_crash_child>")
add_dependencies(chat_tests chat_outbox_crash_child)

# Taking a photo: the camera sheet over a fake camera in the screen harness's window, and the
# desktop's cameras through the camera module (skipped where the machine has none).
qm_add_test(camera_tests
  SOURCES core/chat/camera_picker_test.cpp
  LIBS qm_screen_harness qm_core_chat qm_core_local_db qm_core_app_lock qm_core_preferences qm_core_services platform
       quillmere_ui quillmere_api_client qm_fake_service Qt6::Widgets Qt6::Test QCoro6::Core)
target_compile_definitions(camera_tests PRIVATE QM_CAMERA_MODULE="$<TARGET_FILE:qm_camera_module>")
add_dependencies(camera_tests qm_camera_module)
