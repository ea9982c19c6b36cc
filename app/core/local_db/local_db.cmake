# The local database: our typed layer over the SQLite C API (one connection on its own worker
# thread), the seven tables with their upgrade steps, and the chat store. Included from
# app/CMakeLists.txt, so paths are relative to app/.
find_package(SQLite3 REQUIRED)
add_library(qm_core_local_db OBJECT
  core/local_db/sql_connection.h
  core/local_db/sql_connection.cpp
  core/local_db/sql_worker.h
  core/local_db/sql_worker.cpp
  core/local_db/local_tables.h
  core/local_db/local_tables.cpp
  core/local_db/app_database.h
  core/local_db/app_database.cpp
  core/local_db/chat_store.h
  core/local_db/chat_store.cpp
)
target_link_libraries(qm_core_local_db PUBLIC qm_core_services platform quillmere_api_client SQLite::SQLite3
                      Qt6::Core QCoro6::Core)
