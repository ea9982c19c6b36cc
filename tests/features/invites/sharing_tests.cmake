# Tests of the invites/sharing pieces: the usage and ended wording of a link, the states of a
# staff invite row with the buttons each offers, and the "Copy" and "Share" pair.
qm_add_test(invites_sharing_tests
  SOURCES invites/sharing_test.cpp
  LIBS qm_app Qt6::Widgets Qt6::Test)
target_include_directories(invites_sharing_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
