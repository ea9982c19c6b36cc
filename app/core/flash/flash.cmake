# Study services: flash practice and question figures, the flash and mascot switches, the topic
# states and today's Flash texts. Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_flash OBJECT
  core/flash/flash_models.h
  core/flash/flash_models.cpp
  core/flash/flash_service.h
  core/flash/flash_service.cpp
  core/flash/question_figure_service.h
  core/flash/question_figure_service.cpp
  core/flash/flash_flag.h
  core/flash/flash_flag.cpp
  core/flash/topic_states.h
  core/flash/topic_states.cpp
  core/flash/today_flash.h
  core/flash/today_flash.cpp
  core/flash/vasker_flag.h
  core/flash/vasker_flag.cpp
)
target_include_directories(qm_core_flash PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_flash PUBLIC qm_core_preferences qm_core_services platform quillmere_api_client Qt6::Core Qt6::Network
  QCoro6::Core QCoro6::Network)
