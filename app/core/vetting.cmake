# Study services: vetting and curation queues and question quality. Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_vetting OBJECT
  core/services/question_quality_services.h
)
target_include_directories(qm_core_vetting PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_vetting PUBLIC qm_core_services platform quillmere_api_client Qt6::Core QCoro6::Core)
