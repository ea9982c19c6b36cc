# Tests of the response cache. Included from tests/app/CMakeLists.txt.
set(_qm_cache_test_sources
  core/cache/http_cache_policy_test.cpp
  core/cache/cache_service_test.cpp
  core/cache/http_cache_handler_test.cpp
)
get_property(_qm_cache_hook_built GLOBAL PROPERTY QM_HTTP_CACHE_INTERCEPTOR_BUILT)
if(_qm_cache_hook_built)
  list(APPEND _qm_cache_test_sources core/cache/http_cache_interceptor_test.cpp)
endif()
qm_add_test(response_cache_tests
  SOURCES ${_qm_cache_test_sources}
  LIBS qm_core_services platform quillmere_api_client)
