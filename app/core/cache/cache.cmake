# Response cache (app/core/services/cache): the cache hook of the shared HTTP client, the store
# of saved answers, the path rules, the per-call policy and the offline state.
# Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_core_services PRIVATE
  core/cache/cache_policy.h
  core/cache/cache_policy.cpp
  core/cache/http_cache_policy.h
  core/cache/http_cache_policy.cpp
  core/cache/cache_store.h
  core/cache/cache_store.cpp
  core/cache/cache_service.h
  core/cache/cache_service.cpp
  core/cache/network_status_service.h
  core/cache/network_status_service.cpp
  core/cache/http_cache_handler.h
  core/cache/http_cache_handler.cpp
  core/cache/http_cache_interceptor.h
  core/cache/http_cache_interceptor.cpp
)
target_link_libraries(qm_core_services PUBLIC quillmere_api_client)
