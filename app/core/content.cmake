# Study services: the content hierarchy, outlines and the material viewer. Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_content OBJECT
  core/services/content_hierarchy_service.h
)
target_include_directories(qm_core_content PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_content PUBLIC qm_core_services platform quillmere_api_client Qt6::Core QCoro6::Core)
