# Study services: flash practice and question figures. Included from app/CMakeLists.txt, so
# paths are relative to app/.
add_library(qm_core_flash OBJECT
  core/flash/flash_models.h
  core/flash/flash_models.cpp
  core/flash/flash_service.h
  core/flash/flash_service.cpp
  core/flash/question_figure_service.h
  core/flash/question_figure_service.cpp
)
target_include_directories(qm_core_flash PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_flash PUBLIC qm_core_services platform quillmere_api_client Qt6::Core Qt6::Network
  QCoro6::Core QCoro6::Network)
