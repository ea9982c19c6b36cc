# Tests of the response cache. Included from tests/app/CMakeLists.txt.
qm_add_test(response_cache_tests
  SOURCES
    core/cache/http_cache_policy_test.cpp
    core/cache/cache_service_test.cpp
    core/cache/http_cache_handler_test.cpp
    core/cache/http_cache_interceptor_test.cpp
  LIBS qm_core_services platform quillmere_api_client)
