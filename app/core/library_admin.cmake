# Study services: library, curation and discipline administration, subject experts and library tutors. Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_library_admin OBJECT
  core/services/library_admin_service.h
)
target_include_directories(qm_core_library_admin PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_library_admin PUBLIC qm_core_services platform quillmere_api_client Qt6::Core QCoro6::Core)
