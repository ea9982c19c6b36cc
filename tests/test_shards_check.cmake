# The CTest entries cmake/QmTestShards.cmake writes for CI's shards, checked over executables that
# only print a test list: what is counted, how many shards, their names and environment, and a
# listing that fails. cmake -DSHARDS_SCRIPT=<QmTestShards.cmake> -DWORK=<folder> -P this file.
cmake_minimum_required(VERSION 3.25)
include("${SHARDS_SCRIPT}")

if(DEFINED LIST_FAILS)
  # Run in a process of its own by the last case below: the listing fails.
  qm_write_test_shards(EXECUTABLE "${LIST_FAILS}" NAME broken_tests SIZE 2 OUTPUT "${WORK}/broken.cmake")
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures 0)
# check(<message> <condition>...): counts and reports the message when the condition is false.
macro(check message)
  if(NOT (${ARGN}))
    message(SEND_ERROR "${message}")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

# A program that prints LISTING and exits with STATUS when asked for its tests.
function(fake_tests path listing status)
  file(WRITE "${path}" "#!/bin/sh\ncat <<'LIST'\n${listing}LIST\nexit ${status}\n")
  file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# Five tests GoogleTest runs: a disabled test and a disabled suite's two are not counted, the
# value- and type-parameterised ones are.
fake_tests("${WORK}/mixed_tests" [=[Sheet.
  ShowsRows
  KeepsOrder
  DISABLED_Later
DISABLED_Pending.
  One
  Two
Widths/Layout.
  Fits/0  # GetParam() = 320
  Fits/1  # GetParam() = 1280
Kinds/0.  # TypeParam = int
  Holds
]=] 0)
qm_write_test_shards(EXECUTABLE "${WORK}/mixed_tests" NAME mixed_tests SIZE 2 OUTPUT "${WORK}/mixed.cmake")
file(READ "${WORK}/mixed.cmake" mixed)
string(REGEX MATCHALL "add_test\\(\\[==\\[[^]]*\\]==\\]" entries "${mixed}")
list(LENGTH entries count)
check("five tests at two a shard make three shards, not ${count}:\n${mixed}" count EQUAL 3)
foreach(index 0 1 2)
  math(EXPR number "${index} + 1")
  string(FIND "${mixed}" "add_test([==[mixed_tests/shard_${number}_of_3]==] [==[${WORK}/mixed_tests]==])" at)
  check("shard ${number} is not run from the executable:\n${mixed}" at GREATER -1)
  string(FIND "${mixed}" "GTEST_TOTAL_SHARDS=3;GTEST_SHARD_INDEX=${index}]==]" at)
  check("shard ${number} does not pick the tests of index ${index}:\n${mixed}" at GREATER -1)
endforeach()
string(FIND "${mixed}" "QT_QPA_PLATFORM=offscreen" at)
check("the shards do not run offscreen:\n${mixed}" at GREATER -1)

# One shard when the tests fit in one; none for an executable without a test to run.
foreach(case "8;1" "5;1" "4;2" "1;5")
  list(GET case 0 size)
  list(GET case 1 expected)
  qm_write_test_shards(EXECUTABLE "${WORK}/mixed_tests" NAME mixed_tests SIZE ${size} OUTPUT "${WORK}/sized.cmake")
  file(READ "${WORK}/sized.cmake" sized)
  string(REGEX MATCHALL "add_test\\(" entries "${sized}")
  list(LENGTH entries count)
  check("${size} a shard: ${count} shards instead of ${expected}" count EQUAL expected)
endforeach()
fake_tests("${WORK}/empty_tests" "" 0)
qm_write_test_shards(EXECUTABLE "${WORK}/empty_tests" NAME empty_tests SIZE 2 OUTPUT "${WORK}/empty.cmake")
file(READ "${WORK}/empty.cmake" empty)
string(LENGTH "${empty}" length)
check("an executable without tests got entries:\n${empty}" length EQUAL 0)

# A listing that fails stops CTest with what the executable printed, instead of running nothing.
fake_tests("${WORK}/broken_tests" "cannot load app.so\n" 1)
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DSHARDS_SCRIPT=${SHARDS_SCRIPT}" "-DWORK=${WORK}"
          "-DLIST_FAILS=${WORK}/broken_tests" -P "${CMAKE_CURRENT_LIST_FILE}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
check("a failing listing was taken as a list" NOT result EQUAL 0)
string(FIND "${err}" "cannot load app.so" at)
check("the failing listing's output is not shown:\n${err}" at GREATER -1)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
