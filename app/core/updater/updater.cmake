# The self-updater (app/core/update), crash reporting and the screen-capture guard.
# Included from app/CMakeLists.txt, so paths are relative to app/.

# The crash-reporting DSN: "https://<public key>@<ingest host>/<project id>". Empty (the
# default) switches reporting off. The project's public key is f0e1d2c3b4a5968778695a4b3c2d1e0f;
# release builds set the whole DSN, e.g.
#   -DQM_CRASH_REPORTING_DSN=https://f0e1d2c3b4a5968778695a4b3c2d1e0f@<ingest host>/<project id>
set(QM_CRASH_REPORTING_DSN "" CACHE STRING
  "Crash-reporting DSN (https://<public key>@<ingest host>/<project id>; the project's public key is f0e1d2c3b4a5968778695a4b3c2d1e0f); empty switches crash reporting off")
# The generated header (generated/app/, included as "app/crash_reporting_config" + .h) holds
# qm::config::crashReportingDsn.
set(QM_CRASH_REPORTING_CONFIG_HEADER "${CMAKE_BINARY_DIR}/generated/app/crash_reporting_config")
configure_file(core/updater/crash_reporting_config.in "${QM_CRASH_REPORTING_CONFIG_HEADER}.h" @ONLY)

add_library(qm_core_updater OBJECT
  core/updater/update_status.h
  core/updater/update_status.cpp
  core/updater/app_update_manifest.h
  core/updater/app_update_manifest.cpp
  core/updater/package_info.h
  core/updater/package_info.cpp
  core/updater/installer_download.h
  core/updater/installer_download.cpp
  core/updater/update_service.h
  core/updater/update_service.cpp
  core/updater/crash_report_client.h
  core/updater/crash_report_client.cpp
  core/updater/native_crash_handler.h
  core/updater/native_crash_handler.cpp
  core/updater/crash_reporting_service.h
  core/updater/crash_reporting_service.cpp
  core/platform/win/capture_affinity.h
  core/platform/win/capture_affinity.cpp
  core/updater/screen_capture_guard.h
  core/updater/screen_capture_guard.cpp
)
if(WIN32)
  target_sources(qm_core_updater PRIVATE core/platform/win/capture_affinity_win32.cpp)
endif()
target_include_directories(qm_core_updater PUBLIC "${CMAKE_BINARY_DIR}/generated")
target_link_libraries(qm_core_updater PUBLIC qm_core_services Qt6::Network QCoro6::Network)
