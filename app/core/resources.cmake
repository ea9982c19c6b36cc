# Study services: resumable multipart uploads and resources. Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_resources OBJECT
  core/services/resource_service.h
)
target_include_directories(qm_core_resources PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_resources PUBLIC qm_core_services platform quillmere_api_client Qt6::Core QCoro6::Core)
