# Core services (token store and session epoch, key-value writes, sign-out marker, server clock).
# Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_services OBJECT
  core/services/token_storage_service.h
  core/services/token_storage_service.cpp
  core/services/storage_writes.h
  core/services/storage_writes.cpp
  core/services/sign_out_marker.h
  core/services/sign_out_marker.cpp
  core/services/server_clock.h
  core/services/server_clock.cpp
)
target_include_directories(qm_core_services PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_services PUBLIC platform Qt6::Core Qt6::Network QCoro6::Core)
