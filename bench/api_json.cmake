# Wire JSON of the REST client against the same data through QJsonDocument mapped by hand.
add_executable(bench_api_json bench_api_json.cpp)
target_link_libraries(bench_api_json PRIVATE quillmere_api_client qm_bench_support Qt6::Core)
set_target_properties(bench_api_json PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
