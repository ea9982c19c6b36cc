# Core services (token store and session epoch, key-value writes, sign-out marker, server clock).
# Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_services OBJECT
  core/session/token_storage_service.h
  core/session/token_storage_service.cpp
  core/session/storage_writes.h
  core/session/storage_writes.cpp
  core/session/sign_out_marker.h
  core/session/sign_out_marker.cpp
  core/session/server_clock.h
  core/session/server_clock.cpp
)
target_include_directories(qm_core_services PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_services PUBLIC platform Qt6::Core Qt6::Network QCoro6::Core)
