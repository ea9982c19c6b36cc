# The page frame: rail and bottom bar, the app-wide text scale, the global app-bar actions, the
# back arrow and the banners and indicators over every page. Included from app/CMakeLists.txt,
# so paths are relative to app/.
add_library(qm_core_frame OBJECT
  core/seams/generation_jobs_source.h
  core/seams/pending_tests_count.h
  core/frame/app_nav_destinations.h
  core/frame/app_nav_destinations.cpp
  core/frame/app_nav_item.h
  core/frame/app_nav_item.cpp
  core/frame/app_bottom_nav.h
  core/frame/app_bottom_nav.cpp
  core/frame/app_navigation_rail.h
  core/frame/app_navigation_rail.cpp
  core/frame/app_nav_body.h
  core/frame/app_nav_body.cpp
  core/frame/global_nav_shell.h
  core/frame/global_nav_shell.cpp
  core/frame/app_text_scale.h
  core/frame/app_text_scale.cpp
  core/frame/double_back_to_exit.h
  core/frame/double_back_to_exit.cpp
  core/frame/global_app_bar_actions.h
  core/frame/global_app_bar_actions.cpp
  core/frame/back_arrow.h
  core/frame/back_arrow.cpp
  core/frame/offline_banner.h
  core/frame/offline_banner.cpp
  core/frame/misconfigured_base_url_banner.h
  core/frame/misconfigured_base_url_banner.cpp
  core/frame/generation_indicator.h
  core/frame/generation_indicator.cpp
  core/frame/generation_summary_dialog.h
  core/frame/generation_summary_dialog.cpp
  core/frame/refreshing_strip.h
  core/frame/refreshing_strip.cpp
  core/frame/page_frame.h
  core/frame/page_frame.cpp
)
target_include_directories(qm_core_frame PUBLIC ${CMAKE_SOURCE_DIR})
# The services it reads: text scale (preferences), wayfinding and navigation, the app lock,
# the notification centre and the network status (response cache, in qm_core_services).
target_link_libraries(qm_core_frame PUBLIC qm_core_services qm_core_navigation qm_core_app_lock
  qm_core_preferences qm_core_notifications platform quillmere_ui Qt6::Widgets QCoro6::Core)
