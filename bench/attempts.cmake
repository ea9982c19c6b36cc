# Saving answers on the device against raw sqlite3 inserts of the same rows.
find_package(SQLite3 REQUIRED)
add_executable(bench_attempts bench_attempts.cpp)
target_link_libraries(bench_attempts PRIVATE qm_core_attempts qm_core_local_db qm_core_services platform
  quillmere_api_client SQLite::SQLite3 qm_bench_support Qt6::Core QCoro6::Core)
set_target_properties(bench_attempts PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
