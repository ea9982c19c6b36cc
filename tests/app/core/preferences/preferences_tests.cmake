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
