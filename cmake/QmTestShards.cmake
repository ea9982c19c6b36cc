# Run by CTest (not by the configure) before the tests: writes the CTest entries that run one test
# executable's tests in a few processes ("shards") instead of one process per test
# (QM_TEST_SHARD_SIZE, cmake/QmTesting.cmake). The executable lists its tests; each shard is one
# run of it with GoogleTest's own sharding (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), which gives
# every test to exactly one shard. Written again whenever the executable is newer than the list.
#
#   qm_write_test_shards(EXECUTABLE <path> NAME <executable's name> SIZE <tests per shard>
#                        OUTPUT <file>)
function(qm_write_test_shards)
  cmake_parse_arguments(ARG "" "EXECUTABLE;NAME;SIZE;OUTPUT" "" ${ARGN})
  execute_process(
    COMMAND "${ARG_EXECUTABLE}" --gtest_list_tests
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ARG_EXECUTABLE} failed (${result}):\n${listing}${errors}")
  endif()
  # A suite's line starts in the first column, each of its tests' lines with two spaces. What
  # GoogleTest does not run (a DISABLED_ test, or any test of a DISABLED_ suite) is not counted.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(count 0)
  set(suite_disabled FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^  ([^ ]+)")
      if(NOT suite_disabled AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
        math(EXPR count "${count} + 1")
      endif()
    elseif(line MATCHES "^([^ ]+)")
      string(REGEX MATCH "^(DISABLED_|[^ ]*/DISABLED_)" disabled "${line}")
      if(disabled)
        set(suite_disabled TRUE)
      else()
        set(suite_disabled FALSE)
      endif()
    endif()
  endforeach()
  set(script "")
  if(count GREATER 0)
    math(EXPR shards "(${count} + ${ARG_SIZE} - 1) / ${ARG_SIZE}")
    # GoogleTest deals the tests out in turn, so the shards hold nearly the same number. A shard
    # of screen tests takes well under a minute; the limit only ends a shard that hangs.
    math(EXPR per_shard "(${count} + ${shards} - 1) / ${shards}")
    math(EXPR timeout "300 + 10 * ${per_shard}")
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      set(test "${ARG_NAME}/shard_${number}_of_${shards}")
      string(APPEND script "add_test([==[${test}]==] [==[${ARG_EXECUTABLE}]==])\n")
      string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES ENVIRONMENT "
        "[==[QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}]==] "
        "TIMEOUT ${timeout})\n")
    endforeach()
  endif()
  file(WRITE "${ARG_OUTPUT}" "${script}")
endfunction()
