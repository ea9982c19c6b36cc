# Feature switches, product analytics and its request hook, the device preferences (text scale,
# test player, practice mascot, vetting layout) and the platform adapters (share, file picker,
# clipboard, web addresses, the desktop's request for fewer animations). Included from
# app/CMakeLists.txt, so paths are relative to app/.
# Only the adapters in core/platform/ use Qt Gui and Widgets; core/services/ stays widget-free.
add_library(qm_core_preferences OBJECT
  core/preferences/feature_flag_service.h
  core/preferences/feature_flag_service.cpp
  core/preferences/feature_switches.h
  core/preferences/feature_switches.cpp
  core/preferences/product_analytics_service.h
  core/preferences/product_analytics_service.cpp
  core/preferences/analytics_interceptor.h
  core/preferences/analytics_interceptor.cpp
  core/preferences/test_player_preference_service.h
  core/preferences/test_player_preference_service.cpp
  core/preferences/vetting_preference_service.h
  core/preferences/vetting_preference_service.cpp
  core/preferences/vasker_preference_service.h
  core/preferences/vasker_preference_service.cpp
  core/preferences/text_scale_service.h
  core/preferences/text_scale_service.cpp
  core/platform/share_service.h
  core/platform/share_service.cpp
  core/platform/system_share_sheet.h
  core/platform/system_share_sheet.cpp
  core/platform/file_picker_adapter.h
  core/platform/file_picker_adapter.cpp
  core/platform/clipboard_adapter.h
  core/platform/clipboard_adapter.cpp
  core/platform/url_launcher_adapter.h
  core/platform/url_launcher_adapter.cpp
  core/platform/phone_face_check.h
  core/platform/phone_face_check.cpp
  core/platform/desktop_motion.h
  core/platform/desktop_motion.cpp
)
if(WIN32)
  target_sources(qm_core_preferences PRIVATE
    core/platform/win/windows_share_sheet.h
    core/platform/win/windows_share_sheet.cpp)
  target_link_libraries(qm_core_preferences PUBLIC WindowsApp)
else()
  target_sources(qm_core_preferences PRIVATE
    core/platform/linux/portal_desktop_motion.h
    core/platform/linux/portal_desktop_motion.cpp)
  target_link_libraries(qm_core_preferences PUBLIC Qt6::DBus)
endif()
target_include_directories(qm_core_preferences PUBLIC ${CMAKE_SOURCE_DIR})
# The design system only for its platform answer of reduced motion (mascot/reduced_motion.h).
target_link_libraries(qm_core_preferences PUBLIC qm_core_services platform quillmere_api_client quillmere_ui
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Concurrent QCoro6::Core)
