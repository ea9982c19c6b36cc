# Study services: study_bank. Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_study_bank OBJECT
  core/services/question_bank_service.h
)
target_include_directories(qm_core_study_bank PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_study_bank PUBLIC qm_core_services platform quillmere_api_client Qt6::Core QCoro6::Core)
