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

# Test executables grouped for CI (QM_TEST_GROUPS, which ./dev turns on under CI=true): in a
# folder that asks for it (qm_group_tests), the test targets that link the same libraries with the
# same options are built as a few larger executables instead of one each, so the Qt, GoogleTest
# and application headers a unit parses are parsed once per 16 files rather than once per three
# (a feature test target holds three files on average). Five feature test targets compiled as one
# unit took 63-74 CPU-s against 111 one by one (docs/building.md, "Cutting the cold build").
# Test names stay as they are; only the executables they run in change. A developer's build keeps
# one executable per area: an edit recompiles a small unit, and its tests link quickly.
option(QM_TEST_GROUPS "Build the tests of a grouping folder as a few larger executables (CI)" OFF)
set(QM_TEST_GROUP_FILES 48 CACHE STRING "Source files per grouped test executable, at most (about)")
if(QM_SANITIZE)
  # The sanitizer build runs each executable once as a whole (whole/<executable>): it keeps them.
  set(QM_TEST_GROUPS OFF)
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
  if(QM_TEST_GROUPS AND QM_TEST_GROUP_FOLDER)
    # Registered by qm_make_test_groups once the folder has set every property of its targets.
    set_property(DIRECTORY APPEND PROPERTY QM_TEST_GROUP_CANDIDATES ${name})
  else()
    qm_register_tests(${name})
  endif()
endfunction()

# CI runs each test executable's tests in a few processes of about QM_TEST_SHARD_SIZE tests each
# (./dev sets it under CI=true; cmake/QmTestShards.cmake writes the entries when CTest starts),
# named <executable>/shard_<n>_of_<shards>: each test's process spent about 50 ms starting Qt and
# the application library before the test did anything, a screen test far more (fonts, the
# style, the fake service). A failing test is named in its shard's output and fails the shard; a
# shard that crashes shows in its output which of its tests ran. 0 (a developer's build) keeps one
# CTest entry, and one process, per test, so `ctest -R` picks tests by name.
set(QM_TEST_SHARD_SIZE 0 CACHE STRING "Tests per CTest entry and process (0: one test per process)")
set(QM_TEST_SHARDS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/QmTestShards.cmake")

# The CTest entries of one test executable.
function(qm_register_tests name)
  if(QM_TEST_SHARD_SIZE GREATER 0 AND NOT QM_SANITIZE)
    qm_register_test_shards(${name})
    return()
  endif()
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

# The shards of one test executable, written when CTest starts (as gtest_discover_tests's
# PRE_TEST mode does) from the executable's own list, and again whenever it was rebuilt.
function(qm_register_test_shards name)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}_shards")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if(EXISTS \"$<TARGET_FILE:${name}>\")
  if(NOT EXISTS \"${base}_tests.cmake\" OR
     NOT \"${base}_tests.cmake\" IS_NEWER_THAN \"$<TARGET_FILE:${name}>\" OR
     NOT \"${base}_tests.cmake\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR
     NOT \"${base}_tests.cmake\" IS_NEWER_THAN \"${QM_TEST_SHARDS_SCRIPT}\")
    include(\"${QM_TEST_SHARDS_SCRIPT}\")
    qm_write_test_shards(EXECUTABLE \"$<TARGET_FILE:${name}>\" NAME ${name}
      SIZE ${QM_TEST_SHARD_SIZE} OUTPUT \"${base}_tests.cmake\")
  endif()
  include(\"${base}_tests.cmake\")
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# qm_group_tests(<folder> [MERGE_LIBRARIES] [ALONE <targets...>]): called at the top of a test
# folder's CMakeLists.txt. With QM_TEST_GROUPS, the folder's qm_add_test targets are grouped once
# the folder has been read; ALONE names targets that keep their executable (one that a further
# CTest entry runs by its target name, say).
#
# Without MERGE_LIBRARIES only targets that link the same libraries with the same definitions and
# options share an executable (the feature tests: each links the harness and the application
# library). With it (the core areas' tests, each linking the few object libraries of the areas it
# tests), targets with the same options share one whatever they link: the executable links every
# library its members name, once, the object libraries first (their objects go in whole, and a
# set of them that links for one member links for any union), then the static and imported
# libraries in the order the members name them. A target that links the application library
# never shares with one that links the object libraries: the executable would hold the services
# twice, once in app.so and once of its own. Definitions are merged too, unless two members give
# one macro different values; those are then grouped apart.
macro(qm_group_tests folder)
  if(QM_TEST_GROUPS)
    set(QM_TEST_GROUP_FOLDER ${folder})
    cmake_parse_arguments(QM_TEST_GROUP "MERGE_LIBRARIES" "" "ALONE" ${ARGN})
    cmake_language(DEFER CALL qm_make_test_groups ${folder} "${QM_TEST_GROUP_MERGE_LIBRARIES}"
                   ${QM_TEST_GROUP_ALONE})
  endif()
endmacro()

# Targets of one kind go into as few executables of about QM_TEST_GROUP_FILES source files as
# hold them, evenly filled in the order the folder declares them; the targets themselves stay
# defined (so the folder's own calls on them hold) but are no longer built.
function(qm_make_test_groups folder merge)
  set(alone ${ARGN})
  get_property(candidates DIRECTORY PROPERTY QM_TEST_GROUP_CANDIDATES)
  if(merge)
    # The macros that two candidates define differently keep them apart.
    set(macros)
    foreach(name IN LISTS candidates)
      get_target_property(definitions ${name} COMPILE_DEFINITIONS)
      foreach(definition IN LISTS definitions)
        string(REGEX REPLACE "=.*" "" macro "${definition}")
        string(MAKE_C_IDENTIFIER "${macro}" id)
        if(NOT DEFINED value_${id})
          set(value_${id} "${definition}")
        elseif(NOT value_${id} STREQUAL definition)
          list(APPEND macros ${macro})
        endif()
      endforeach()
    endforeach()
  endif()
  set(kinds)
  foreach(name IN LISTS candidates)
    if(name IN_LIST alone)
      qm_register_tests(${name})
      continue()
    endif()
    set(kind)
    if(merge)
      foreach(property COMPILE_OPTIONS LINK_OPTIONS)
        get_target_property(value ${name} ${property})
        string(APPEND kind "${property}=${value};")
      endforeach()
      get_target_property(libraries ${name} LINK_LIBRARIES)
      if(qm_app IN_LIST libraries)
        string(APPEND kind "qm_app;")
      endif()
      get_target_property(definitions ${name} COMPILE_DEFINITIONS)
      foreach(definition IN LISTS definitions)
        string(REGEX REPLACE "=.*" "" macro "${definition}")
        if(macro IN_LIST macros)
          string(APPEND kind "${definition};")
        endif()
      endforeach()
    else()
      foreach(property LINK_LIBRARIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_OPTIONS)
        get_target_property(value ${name} ${property})
        string(APPEND kind "${property}=${value};")
      endforeach()
    endif()
    string(MD5 kind "${kind}")
    if(NOT kind IN_LIST kinds)
      list(APPEND kinds ${kind})
      set(members_${kind})
    endif()
    list(APPEND members_${kind} ${name})
  endforeach()
  set(group 0)
  foreach(kind IN LISTS kinds)
    set(total 0)
    foreach(name IN LISTS members_${kind})
      get_target_property(sources ${name} SOURCES)
      list(FILTER sources INCLUDE REGEX "\\.cpp$")
      list(LENGTH sources size_${name})
      math(EXPR total "${total} + ${size_${name}}")
    endforeach()
    math(EXPR limit "(${total} + ${QM_TEST_GROUP_FILES} - 1) / ${QM_TEST_GROUP_FILES}")
    math(EXPR limit "(${total} + ${limit} - 1) / ${limit}")
    set(batch)
    set(files 0)
    foreach(name IN LISTS members_${kind})
      list(APPEND batch ${name})
      math(EXPR files "${files} + ${size_${name}}")
      if(files GREATER_EQUAL limit)
        math(EXPR group "${group} + 1")
        qm_make_test_group(${folder}_group_${group}_tests "${merge}" ${batch})
        set(batch)
        set(files 0)
      endif()
    endforeach()
    if(batch)
      math(EXPR group "${group} + 1")
      qm_make_test_group(${folder}_group_${group}_tests "${merge}" ${batch})
    endif()
  endforeach()
endfunction()

function(qm_make_test_group group merge)
  set(members ${ARGN})
  list(LENGTH members count)
  if(count EQUAL 1)
    qm_register_tests(${members})
    return()
  endif()
  set(sources)
  set(includes)
  set(depends)
  set(objects)
  set(libraries)
  set(definitions)
  foreach(name IN LISTS members)
    get_target_property(value ${name} SOURCES)
    list(APPEND sources ${value})
    get_target_property(value ${name} INCLUDE_DIRECTORIES)
    if(value)
      list(APPEND includes ${value})
    endif()
    get_target_property(value ${name} MANUALLY_ADDED_DEPENDENCIES)
    if(value)
      list(APPEND depends ${value})
    endif()
    if(merge)
      get_target_property(value ${name} LINK_LIBRARIES)
      foreach(library IN LISTS value)
        set(type)
        if(TARGET ${library})
          get_target_property(type ${library} TYPE)
        endif()
        if(type STREQUAL "OBJECT_LIBRARY")
          list(APPEND objects ${library})
        else()
          list(APPEND libraries ${library})
        endif()
      endforeach()
      get_target_property(value ${name} COMPILE_DEFINITIONS)
      if(value)
        list(APPEND definitions ${value})
      endif()
    endif()
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endforeach()
  list(GET members 0 first)
  list(REMOVE_DUPLICATES includes)
  add_executable(${group} ${sources})
  set(properties COMPILE_OPTIONS LINK_OPTIONS)
  if(merge)
    list(REMOVE_DUPLICATES objects)
    list(REMOVE_DUPLICATES libraries)
    list(REMOVE_DUPLICATES definitions)
    set_target_properties(${group} PROPERTIES LINK_LIBRARIES "${objects};${libraries}")
    if(definitions)
      set_target_properties(${group} PROPERTIES COMPILE_DEFINITIONS "${definitions}")
    endif()
  else()
    list(APPEND properties LINK_LIBRARIES COMPILE_DEFINITIONS)
  endif()
  foreach(property IN LISTS properties)
    get_target_property(value ${first} ${property})
    if(value)
      set_property(TARGET ${group} PROPERTY ${property} ${value})
    endif()
  endforeach()
  set_target_properties(${group} PROPERTIES
    INCLUDE_DIRECTORIES "${includes}"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
  if(depends)
    list(REMOVE_DUPLICATES depends)
    add_dependencies(${group} ${depends})
  endif()
  list(JOIN members " " names)
  message(STATUS "Test group ${group}: ${names}")
  qm_register_tests(${group})
endfunction()
