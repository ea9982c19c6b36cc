# Study services: the attempt service with its device copy of answers (the attempt store over the
# local database), the dispute, score-change and analytics services, the dispute wordings and the
# test player's shared types. Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_attempts OBJECT
  core/local_db/attempt_store.h
  core/local_db/attempt_store.cpp
  core/attempts/attempt_models.h
  core/attempts/attempt_service.h
  core/attempts/attempt_service.cpp
  core/attempts/dispute_service.h
  core/attempts/dispute_service.cpp
  core/attempts/score_change_service.h
  core/attempts/score_change_service.cpp
  core/attempts/analytics_service.h
  core/attempts/analytics_service.cpp
  core/attempts/dispute_words.h
  core/attempts/dispute_words.cpp
  core/attempts/player_types.h
  core/attempts/player_types.cpp
)
target_include_directories(qm_core_attempts PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_attempts PUBLIC qm_core_local_db qm_core_preferences qm_core_services platform quillmere_api_client
                      quillmere_ui Qt6::Core
                      QCoro6::Core)
