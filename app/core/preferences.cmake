# Feature switches, product analytics and its request hook, the device preferences (text scale,
# test player, practice mascot, vetting layout) and the platform adapters (share, file picker,
# clipboard, web addresses). Included from app/CMakeLists.txt, so paths are relative to app/.
# Only the adapters in core/platform/ use Qt Gui and Widgets; core/services/ stays widget-free.
add_library(qm_core_preferences OBJECT
  core/services/feature_flag_service.h
  core/services/feature_flag_service.cpp
  core/services/product_analytics_service.h
  core/services/product_analytics_service.cpp
  core/services/analytics_interceptor.h
  core/services/analytics_interceptor.cpp
  core/services/test_player_preference_service.h
  core/services/test_player_preference_service.cpp
  core/services/vetting_preference_service.h
  core/services/vetting_preference_service.cpp
  core/services/vasker_preference_service.h
  core/services/vasker_preference_service.cpp
  core/services/text_scale_service.h
  core/services/text_scale_service.cpp
  core/platform/share_service.h
  core/platform/share_service.cpp
  core/platform/file_picker_adapter.h
  core/platform/file_picker_adapter.cpp
  core/platform/clipboard_adapter.h
  core/platform/clipboard_adapter.cpp
  core/platform/url_launcher_adapter.h
  core/platform/url_launcher_adapter.cpp
  core/platform/phone_face_check.h
  core/platform/phone_face_check.cpp
)
target_include_directories(qm_core_preferences PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_preferences PUBLIC qm_core_services platform quillmere_api_client Qt6::Core
  Qt6::Gui Qt6::Widgets Qt6::Network QCoro6::Core)
