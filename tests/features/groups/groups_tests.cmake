# Tests of the groups/groups screens: the invite wording as tables, the group hub, the ballot,
# the coordinator election and the recall, through the screen harness against the demo.
qm_add_test(groups_screens_tests
  SOURCES groups/invite_sharing_test.cpp groups/group_hub_test.cpp groups/election_screens_test.cpp
    groups/group_pages_test.cpp groups/group_admin_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(groups_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/groups")
