# Tests of the shared pieces of screens (app/core/shared_ui/). A piece drawn inside a feature's
# page is also driven by that page's screen tests; a test here checks the piece on its own.

# The invite pieces: the usage and ended wording of a link, the states of a staff invite row with
# the buttons each offers, and the "Copy" and "Share" pair.
qm_add_test(invites_sharing_tests
  SOURCES core/shared_ui/sharing_test.cpp
  LIBS qm_app Qt6::Widgets Qt6::Test)
target_include_directories(invites_sharing_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")

# The option editors of a multiple-choice question: letters, the correct option, adding and
# removing rows, and a fixed set of rows.
qm_add_test(question_option_editors_tests
  SOURCES core/shared_ui/question_option_editors_test.cpp
  LIBS qm_app Qt6::Widgets Qt6::Test)
target_include_directories(question_option_editors_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
