# The shared HTTP client: hook chain, send adapters, bearer token / refresh / forced sign-out,
# error mapping, notices and page decoding, and the small shell pieces they call.
# Included from app/CMakeLists.txt after core_services.cmake, so paths are relative to app/.
target_sources(qm_core_services PRIVATE
  core/services/http/http_hook.h
  core/services/http/http_hook.cpp
  core/services/http/http_hook_chain.h
  core/services/http/http_hook_chain.cpp
  core/services/http/network_send_adapter.h
  core/services/http/network_send_adapter.cpp
  core/services/http/reply_wait.h
  core/services/http/reply_wait.cpp
  core/services/http/secure_address.h
  core/services/http/secure_address.cpp
  core/services/http/chat_policy_gate.h
  core/services/sign_out_steps.h
  core/services/sign_out_steps.cpp
  core/services/auth_service.h
  core/services/auth_service.cpp
  core/services/server_clock_interceptor.h
  core/services/server_clock_interceptor.cpp
  core/services/http/api_http_client.h
  core/services/http/api_http_client.cpp
  core/services/api_error_mapper.h
  core/services/api_error_mapper.cpp
  core/services/time_labels.h
  core/services/time_labels.cpp
  core/services/identifiers.h
  core/services/identifiers.cpp
  core/services/notice_service.h
  core/services/notice_service.cpp
  core/services/page_decoding.h
  core/controllers/kept_alive.h
  core/controllers/kept_alive.cpp
  core/background/glance_background.h
  core/background/glance_background.cpp
)
# app_config.h is generated into the build folder.
target_include_directories(qm_core_services PUBLIC "${CMAKE_BINARY_DIR}/generated")
target_link_libraries(qm_core_services PUBLIC quillmere_api_client Qt6::Network Qt6::Widgets QCoro6::Network)
