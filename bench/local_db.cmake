# The local database and the chat engine: inserting messages against raw sqlite3, the channel
# list of a large store, and the event-stream reader.
find_package(SQLite3 REQUIRED)
add_executable(bench_chat bench_chat.cpp)
target_link_libraries(bench_chat PRIVATE qm_core_chat qm_core_local_db qm_core_app_lock qm_core_preferences
  qm_core_services platform quillmere_api_client SQLite::SQLite3 qm_bench_support
  Qt6::Core Qt6::Network QCoro6::Core)
set_target_properties(bench_chat PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
