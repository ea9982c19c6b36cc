# Response cache (app/core/services/cache): the cache hook of the shared HTTP client, the store
# of saved answers, the path rules, the per-call policy and the offline state.
# Included from app/CMakeLists.txt, so paths are relative to app/.
if(TARGET qm_core_services)
  target_sources(qm_core_services PRIVATE
    core/services/cache/cache_policy.h
    core/services/cache/cache_policy.cpp
    core/services/cache/http_cache_policy.h
    core/services/cache/http_cache_policy.cpp
    core/services/cache/cache_store.h
    core/services/cache/cache_store.cpp
    core/services/cache/cache_service.h
    core/services/cache/cache_service.cpp
    core/services/cache/network_status_service.h
    core/services/cache/network_status_service.cpp
    core/services/cache/http_cache_handler.h
    core/services/cache/http_cache_handler.cpp
  )
  target_link_libraries(qm_core_services PUBLIC quillmere_api_client)

  # The hook over the client's hook chain, once the chain is part of the target.
  get_target_property(_qm_cache_core_sources qm_core_services SOURCES)
  string(FIND "${_qm_cache_core_sources}" "http/http_hook.cpp" _qm_cache_hook_pos)
  if(NOT _qm_cache_hook_pos EQUAL -1)
    target_sources(qm_core_services PRIVATE
      core/services/cache/http_cache_interceptor.h
      core/services/cache/http_cache_interceptor.cpp
    )
    set_property(GLOBAL PROPERTY QM_HTTP_CACHE_INTERCEPTOR_BUILT TRUE)
  endif()
endif()
