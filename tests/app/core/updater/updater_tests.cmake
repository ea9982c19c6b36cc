# Tests of the self-updater, crash reporting and the screen-capture guard.
qm_add_test(updater_tests
  SOURCES
    core/updater/update_manifest_test.cpp
    core/updater/update_service_test.cpp
    core/updater/crash_reporting_test.cpp
    core/updater/screen_capture_guard_test.cpp
  LIBS qm_core_updater qm_core_services platform quillmere_api_client qm_fake_service Qt6::Network QCoro6::Network)
target_include_directories(updater_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http" "${CMAKE_CURRENT_SOURCE_DIR}/core")
