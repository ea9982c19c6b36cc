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

# qm_sources_present(<cmake file> <base folder> <out var>)
# Whether every .h/.cpp path named in a build file exists under the base folder. Areas that
# are still being written name files before they exist; a local build skips such an area with
# a warning instead of failing to generate (CI never skips: there a missing file is an error).
function(qm_sources_present file base out)
  set(${out} TRUE PARENT_SCOPE)
  if(NOT EXISTS "${file}" OR DEFINED ENV{CI})
    return()
  endif()
  file(READ "${file}" text)
  string(REGEX MATCHALL "[A-Za-z0-9_./-]+\\.(h|cpp)" paths "${text}")
  foreach(path IN LISTS paths)
    if(NOT EXISTS "${base}/${path}")
      message(WARNING "${file} names ${path}, which does not exist yet: left out of this build")
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
