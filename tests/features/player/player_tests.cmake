# Tests of the module: The test player: its controller, navigation, flash play and the player screen.

# controller
# The player's controller over the real attempt service and a scripted server (its countdown on
# a fake clock, saves, hand-ins, navigation, passages and flash play), its binding, and the demo
# attempts played through it against the fake service.
find_package(SQLite3 REQUIRED)
qm_add_test(player_controller_tests
  SOURCES
    player/controller/test_player_controller_test.cpp
    player/controller/player_navigation_test.cpp
    player/controller/flash_play_test.cpp
    player/controller/player_binding_test.cpp
    player/controller/player_demo_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service SQLite::SQLite3 Qt6::Widgets Qt6::Network Qt6::Test
    QCoro6::Core QCoro6::Network)
target_include_directories(player_controller_tests PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_SOURCE_DIR}/tests/app/core/http" "${CMAKE_SOURCE_DIR}/tests/app/core/local_db"
  "${CMAKE_CURRENT_LIST_DIR}/player/controller")

# views
# The player screen, the flash go player and a whole timed test against the fake service, on the
# real player page over the real attempt service (shots under shots/player/).
find_package(SQLite3 REQUIRED)
qm_add_test(player_view_tests
  SOURCES
    player/views/test_player_view_test.cpp
    player/views/flash_go_player_test.cpp
    player/views/player_end_to_end_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service SQLite::SQLite3 Qt6::Widgets Qt6::Network Qt6::Test
    QCoro6::Core QCoro6::Network)
target_include_directories(player_view_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_SOURCE_DIR}/tests/app/core/local_db" "${CMAKE_CURRENT_LIST_DIR}/views")
