# Tests of the feature switches, analytics hook, device preferences and platform adapters.
qm_add_test(preferences_tests
  SOURCES
    core/preferences/feature_flag_service_test.cpp
    core/preferences/analytics_interceptor_test.cpp
    core/preferences/device_preferences_test.cpp
    core/preferences/text_scale_service_test.cpp
    core/preferences/platform_adapters_test.cpp
    core/preferences/class_price_label_test.cpp
  LIBS qm_core_preferences qm_core_services platform quillmere_api_client qm_fake_service Qt6::Gui
       Qt6::Widgets Qt6::Network QCoro6::Network)
target_include_directories(preferences_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http" "${CMAKE_CURRENT_SOURCE_DIR}/core")

# The desktop's request for fewer animations and its settings-portal source, on a private bus
# the tests start themselves (skipped where dbus-daemon cannot start). Its Q_OBJECT fakes include
# their own moc file.
if(NOT WIN32)
  qm_add_test(desktop_motion_tests
    SOURCES core/preferences/desktop_motion_test.cpp
    LIBS qm_core_preferences qm_core_services platform quillmere_api_client quillmere_ui Qt6::DBus Qt6::Test
         Qt6::Widgets Qt6::Network QCoro6::Network)
  set_source_files_properties(core/preferences/desktop_motion_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
