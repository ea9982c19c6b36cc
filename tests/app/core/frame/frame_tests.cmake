# The page frame: rail and bottom bar, text scale, global app-bar actions, banners and
# indicators.
qm_add_test(frame_tests
  SOURCES
    core/frame/frame_fixture.h
    core/frame/nav_rules_test.cpp
    core/frame/nav_widgets_test.cpp
    core/frame/text_scale_test.cpp
    core/frame/app_bar_actions_test.cpp
    core/frame/back_arrow_test.cpp
    core/frame/banners_test.cpp
    core/frame/double_back_test.cpp
    core/frame/frame_shots_test.cpp
  LIBS qm_core_frame qm_core_navigation qm_core_app_lock qm_core_preferences qm_core_notifications qm_core_services
    platform quillmere_ui quillmere_api_client Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Network)
target_include_directories(frame_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/frame")
