# Tests of the shared HTTP client (hook chain, send adapter, refresh and sign-out, error mapping).
qm_add_test(http_client_tests
  SOURCES
    core/http/http_hook_chain_test.cpp
    core/http/api_http_client_test.cpp
    core/http/network_send_adapter_test.cpp
    core/http/api_error_mapper_test.cpp
  LIBS qm_core_services qm_routes platform quillmere_api_client qm_fake_service Qt6::Network QCoro6::Network)
target_include_directories(http_client_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http" "${CMAKE_CURRENT_SOURCE_DIR}/core")
