# The app walk's support: the whole application in one window over the demo service (WalkApp),
# the table of routes it walks, the rules it holds each page to, the pairs of pages whose counts
# must agree and its contact sheet; and
# `walk_shot`, the program behind `./dev shot`, which renders one route signed in as a demo account.
add_library(qm_walk STATIC
  "${CMAKE_CURRENT_LIST_DIR}/walk_agreements.h"
  "${CMAKE_CURRENT_LIST_DIR}/walk_agreements.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/walk_app.h"
  "${CMAKE_CURRENT_LIST_DIR}/walk_app.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/walk_checks.h"
  "${CMAKE_CURRENT_LIST_DIR}/walk_checks.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/walk_routes.h"
  "${CMAKE_CURRENT_LIST_DIR}/walk_routes.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/walk_sheet.h"
  "${CMAKE_CURRENT_LIST_DIR}/walk_sheet.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/walk_shared_app.h"
  "${CMAKE_CURRENT_LIST_DIR}/walk_shared_app.cpp")
# The shared application's end is a test environment: kept out of the unity units, so a program
# that only renders (walk_shot) links no test framework.
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/walk_shared_app.cpp" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_include_directories(qm_walk PUBLIC "${CMAKE_CURRENT_LIST_DIR}" "${CMAKE_SOURCE_DIR}")
target_link_libraries(qm_walk PUBLIC qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core)

add_executable(walk_shot "${CMAKE_CURRENT_LIST_DIR}/walk_shot_main.cpp")
target_link_libraries(walk_shot PRIVATE qm_walk)
set_target_properties(walk_shot PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${QM_OUTPUT_DIR}")
