include(GoogleTest)

# qm_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per area, run under CTest with the offscreen platform.
# Tests are discovered when CTest runs, so building never needs a display. Screenshots that
# tests write go to $QM_SHOTS_DIR, which the shared test main sets to <build>/shots.
function(qm_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qm_test_main ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 120)
endfunction()

