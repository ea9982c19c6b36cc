# Deep links, pending invites, invite-link actions, the session warm-up and the single-instance
# link hand-over (core/deep_links/deep_links.cmake builds the area).
qm_add_test(deep_links_tests
  SOURCES
    core/deep_links/deep_link_service_test.cpp
    core/deep_links/pending_invite_service_test.cpp
    core/deep_links/invite_link_actions_test.cpp
    core/deep_links/single_instance_test.cpp
    core/deep_links/session_warmup_service_test.cpp
  LIBS qm_core_deep_links qm_core_navigation qm_core_app_lock qm_core_preferences qm_core_notifications
       qm_core_glance qm_core_services platform quillmere_api_client qm_fake_service Qt6::Network
       QCoro6::Network)
target_include_directories(deep_links_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http" "${CMAKE_CURRENT_SOURCE_DIR}/core")
