include(GoogleTest)

# qm_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per area, run under CTest with the offscreen platform.
# Tests are discovered when CTest runs, so building never needs a display.
function(qm_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qm_test_main ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QM_SHOTS_DIR=${CMAKE_BINARY_DIR}/shots"
               TIMEOUT 120)
endfunction()
