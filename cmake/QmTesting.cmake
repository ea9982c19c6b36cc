include(GoogleTest)

# Test code is compiled at -O1 in optimised builds: it compiles about a quarter faster than at
# -O2 and still runs quickly; the code under test keeps the build type's own level.
option(QM_TEST_OPTIMIZE "Compile test sources at -O1 in RelWithDebInfo and Release builds" ON)
# The development build (./dev run, test, shot: what CI builds) compiles the tests' own code, the
# fake service, the harness and the benchmark programs without optimisation: nobody measures
# them there, the code they test keeps its level, and they are half of what that build compiles.
# ./dev bench's build leaves it off, so its benchmarks and the fake service they talk to keep
# the shipped level.
option(QM_TEST_CODE_UNOPTIMIZED "Compile the tests' and benchmarks' own code at -O0" OFF)
if(QM_TEST_CODE_UNOPTIMIZED)
  set(QM_TEST_CODE_FLAGS $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
else()
  set(QM_TEST_CODE_FLAGS)
endif()

# qm_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per area, run under CTest with the offscreen platform.
# Tests are discovered when CTest runs, so building never needs a display. Screenshots that
# tests write go to $QM_SHOTS_DIR, which the shared test main sets to <build>/shots.
function(qm_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qm_test_main ${ARG_LIBS})
  if(QM_TEST_OPTIMIZE AND NOT QM_TEST_CODE_UNOPTIMIZED)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 120)
  if(QM_SANITIZE)
    # The sanitizer build also runs the executable once with all its tests in one process: memory
    # one test frees, or a job it leaves running, then meets the tests after it. Scheduled first
    # (its cost), since it is the longest.
    add_test(NAME whole/${name} COMMAND ${name})
    set_tests_properties(whole/${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      COST 1000
      TIMEOUT 3600)
  endif()
endfunction()

