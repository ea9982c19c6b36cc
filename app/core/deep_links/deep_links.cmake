# Deep links, pending invites, invite-link actions, the session warm-up and the single-instance
# link hand-over. Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_deep_links OBJECT
  core/deep_links/deep_link_service.h
  core/deep_links/deep_link_service.cpp
  core/deep_links/pending_invite_service.h
  core/deep_links/pending_invite_service.cpp
  core/deep_links/invite_link_actions.h
  core/deep_links/invite_link_actions.cpp
  core/seams/unsent_answers.h
  core/deep_links/session_warmup_service.h
  core/deep_links/session_warmup_service.cpp
  core/platform/single_instance.h
  core/platform/single_instance.cpp
)
target_include_directories(qm_core_deep_links PUBLIC ${CMAKE_SOURCE_DIR} "${CMAKE_BINARY_DIR}/generated")
# The areas whose services these call (names of areas defined later resolve at generate time).
target_link_libraries(qm_core_deep_links PUBLIC qm_routes
  qm_core_services
  qm_core_navigation
  qm_core_app_lock
  qm_core_preferences
  qm_core_notifications
  qm_core_glance
  platform quillmere_api_client Qt6::Core Qt6::Gui Qt6::Network QCoro6::Core)
