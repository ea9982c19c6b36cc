# The page frame: rail and bottom bar, the app-wide text scale, the global app-bar actions and
# the banners and indicators over every page. Included from app/CMakeLists.txt, so paths are
# relative to app/.
add_library(qm_core_frame OBJECT
  core/seams/generation_jobs_source.h
  core/seams/pending_tests_count.h
  core/widgets/app_nav_destinations.h
  core/widgets/app_nav_destinations.cpp
  core/widgets/app_nav_item.h
  core/widgets/app_nav_item.cpp
  core/widgets/app_bottom_nav.h
  core/widgets/app_bottom_nav.cpp
  core/widgets/app_navigation_rail.h
  core/widgets/app_navigation_rail.cpp
  core/widgets/app_nav_body.h
  core/widgets/app_nav_body.cpp
  core/widgets/global_nav_shell.h
  core/widgets/global_nav_shell.cpp
  core/widgets/app_text_scale.h
  core/widgets/app_text_scale.cpp
  core/widgets/double_back_to_exit.h
  core/widgets/double_back_to_exit.cpp
  core/widgets/global_app_bar_actions.h
  core/widgets/global_app_bar_actions.cpp
  core/widgets/offline_banner.h
  core/widgets/offline_banner.cpp
  core/widgets/misconfigured_base_url_banner.h
  core/widgets/misconfigured_base_url_banner.cpp
  core/widgets/generation_indicator.h
  core/widgets/generation_indicator.cpp
  core/widgets/generation_summary_dialog.h
  core/widgets/generation_summary_dialog.cpp
  core/widgets/refreshing_strip.h
  core/widgets/refreshing_strip.cpp
  core/widgets/page_frame.h
  core/widgets/page_frame.cpp
)
target_include_directories(qm_core_frame PUBLIC ${CMAKE_SOURCE_DIR})
# The services it reads: text scale (preferences), wayfinding and navigation, the app lock,
# the notification centre and the network status (response cache, in qm_core_services).
target_link_libraries(qm_core_frame PUBLIC qm_core_services qm_core_navigation qm_core_app_lock
  qm_core_preferences qm_core_notifications platform quillmere_ui Qt6::Widgets QCoro6::Core)
