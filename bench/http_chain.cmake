# The shared HTTP client's hook chain: requests per second over a fake adapter, and its added
# latency over a bare QNetworkAccessManager GET against the fake service on loopback.
add_executable(bench_http_chain bench_http_chain.cpp)
target_link_libraries(bench_http_chain PRIVATE qm_core_services platform quillmere_api_client qm_fake_service
                      qm_bench_support Qt6::Network Qt6::Widgets QCoro6::Network)
target_include_directories(bench_http_chain PRIVATE "${CMAKE_SOURCE_DIR}/tests/support")
set_target_properties(bench_http_chain PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
