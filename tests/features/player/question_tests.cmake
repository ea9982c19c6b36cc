# Tests of the module: The question card, the answer inputs and the question layouts, sections and passages.
# The wording of the player, the question card with its answer inputs and save line, and the two
# layouts with their section headers and passages, on the real player page over the real
# attempt service against the fake service (shots under shots/player/).
find_package(SQLite3 REQUIRED)
qm_add_test(player_question_tests
  SOURCES
    player/question/player_texts_test.cpp
    player/question/question_card_test.cpp
    player/question/question_layouts_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service SQLite::SQLite3 Qt6::Widgets Qt6::Network Qt6::Test
    QCoro6::Core QCoro6::Network)
target_include_directories(player_question_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_SOURCE_DIR}/tests/app/core/local_db" "${CMAKE_CURRENT_LIST_DIR}/views")
