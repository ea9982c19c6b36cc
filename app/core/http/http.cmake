# The shared HTTP client: hook chain, send adapters, bearer token / refresh / forced sign-out,
# error mapping, notices and page decoding, and the small shell pieces they call.
# Included from app/CMakeLists.txt after session/session.cmake, so paths are relative to app/.
target_sources(qm_core_services PRIVATE
  core/http/http_hook.h
  core/http/http_hook.cpp
  core/http/http_hook_chain.h
  core/http/http_hook_chain.cpp
  core/http/network_send_adapter.h
  core/http/network_send_adapter.cpp
  core/http/reply_wait.h
  core/http/reply_wait.cpp
  core/http/secure_address.h
  core/http/secure_address.cpp
  core/http/chat_policy_gate.h
  core/session/sign_out_steps.h
  core/session/sign_out_steps.cpp
  core/session/auth_service.h
  core/session/auth_service.cpp
  core/session/server_clock_interceptor.h
  core/session/server_clock_interceptor.cpp
  core/http/api_http_client.h
  core/http/api_http_client.cpp
  core/http/api_error_mapper.h
  core/http/api_error_mapper.cpp
  core/common/time_labels.h
  core/common/time_labels.cpp
  core/common/identifiers.h
  core/common/identifiers.cpp
  core/common/notice_service.h
  core/common/notice_service.cpp
  core/http/page_decoding.h
  core/common/kept_alive.h
  core/common/kept_alive.cpp
  core/common/developer_log.h
  core/common/developer_log.cpp
  core/background/glance_background.h
  core/background/glance_background.cpp
  core/session/staff_preview_check.h
  core/session/staff_preview_check.cpp
)
# app_config.h is generated into the build folder.
target_include_directories(qm_core_services PUBLIC "${CMAKE_BINARY_DIR}/generated")
target_link_libraries(qm_core_services PUBLIC quillmere_api_client Qt6::Network Qt6::Widgets QCoro6::Network)
