# Study services: attempts. Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_attempts OBJECT
  core/services/attempt_service.h
)
target_include_directories(qm_core_attempts PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_attempts PUBLIC qm_core_services platform quillmere_api_client Qt6::Core QCoro6::Core)
