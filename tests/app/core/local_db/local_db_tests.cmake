# The local database: its file, upgrades, whole-database operations, the response cache's rows
# and the chat store.
find_package(SQLite3 REQUIRED)
qm_add_test(local_db_tests
  SOURCES
    core/local_db/app_database_test.cpp
    core/local_db/chat_store_test.cpp
  LIBS qm_core_local_db qm_core_services platform quillmere_api_client SQLite::SQLite3)
target_include_directories(local_db_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/local_db")
