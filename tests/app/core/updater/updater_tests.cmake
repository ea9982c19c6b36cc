# Tests of the self-updater, crash reporting and the screen-capture guard.
qm_add_test(updater_tests
  SOURCES
    core/updater/update_manifest_test.cpp
    core/updater/update_service_test.cpp
    core/updater/crash_reporting_test.cpp
    core/updater/screen_capture_guard_test.cpp
  LIBS qm_core_updater qm_core_services platform quillmere_api_client qm_fake_service Qt6::Network QCoro6::Network)
target_include_directories(updater_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http" "${CMAKE_CURRENT_SOURCE_DIR}/core")

# The child process of the crash-report test: ends by a native crash (also a stack overflow on a
# pool thread), an uncaught exception or
# after a failed detached task, with the process's reporting hooks installed.
add_executable(crash_report_child core/updater/crash_report_child.cpp)
target_link_libraries(crash_report_child PRIVATE qm_core_updater qm_core_services platform quillmere_api_client
                      Qt6::Network Qt6::Concurrent QCoro6::Network)
target_include_directories(crash_report_child PRIVATE "${CMAKE_SOURCE_DIR}")
set_target_properties(crash_report_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
target_compile_definitions(updater_tests PRIVATE QM_CRASH_REPORT_CHILD="$<TARGET_FILE:crash_report_child>")
add_dependencies(updater_tests crash_report_child)
