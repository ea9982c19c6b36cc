# Tests of the attempts services: the answer road as a table of transitions, the automatic sends
# (each attempt's on its own), overlapping saves, replay and the hand-ins (past a send that hangs)
# against a scripted server; an end-to-end run against the fake service with the network dropped
# at random; a crash test in a child process; and the
# dispute, score-change and analytics requests; the demo service's attempts.
find_package(SQLite3 REQUIRED)
qm_add_test(attempts_tests
  SOURCES
    core/attempts/attempt_service_test.cpp
    core/attempts/attempt_sends_per_attempt_test.cpp
    core/attempts/attempt_end_to_end_test.cpp
    core/attempts/attempt_crash_test.cpp
    core/attempts/study_services_test.cpp
    core/attempts/attempt_demo_test.cpp
  LIBS qm_core_attempts qm_core_local_db qm_core_services platform quillmere_api_client qm_fake_service
       SQLite::SQLite3 Qt6::Network QCoro6::Network)
target_include_directories(attempts_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/attempts"
                           "${CMAKE_CURRENT_SOURCE_DIR}/core/local_db" "${CMAKE_CURRENT_SOURCE_DIR}/core/http")

# The child process of the crash test: saves answers against the fake service until it is killed.
add_executable(attempt_crash_child core/attempts/attempt_crash_child.cpp)
target_link_libraries(attempt_crash_child PRIVATE qm_core_attempts qm_core_local_db qm_core_services platform
                      quillmere_api_client SQLite::SQLite3 Qt6::Network QCoro6::Network)
target_include_directories(attempt_crash_child PRIVATE "${CMAKE_SOURCE_DIR}")
set_target_properties(attempt_crash_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
target_compile_definitions(attempts_tests PRIVATE QM_ATTEMPT_CRASH_CHILD="$<TARGET_FILE:attempt_crash_child>")
add_dependencies(attempts_tests attempt_crash_child)
