# The groups/groups screens: the group hub, creation, settings, members, invite links, joining by invite, the
# leaderboard, the coordinator election and recall with the ballot, the invite wording shared with
# the class invite screens, and the page frame of the group pages.
# Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/groups/widgets/groups_parts.h
  features/groups/widgets/groups_parts.cpp
  features/groups/hub/group_detail_controller.h
  features/groups/hub/group_detail_controller.cpp
  features/groups/hub/group_detail_view.h
  features/groups/hub/group_detail_view.cpp
  features/groups/elections/election_ballot_controller.h
  features/groups/elections/election_ballot_controller.cpp
  features/groups/elections/election_ballot_view.h
  features/groups/elections/election_ballot_view.cpp
  features/groups/elections/group_seat_controllers.h
  features/groups/elections/group_seat_controllers.cpp
  features/groups/elections/group_seat_views.h
  features/groups/elections/group_seat_views.cpp
  features/groups/create/group_create_controller.h
  features/groups/create/group_create_controller.cpp
  features/groups/create/group_create_view.h
  features/groups/create/group_create_view.cpp
  features/groups/invites/group_invites_controller.h
  features/groups/invites/group_invites_controller.cpp
  features/groups/invites/group_invites_view.h
  features/groups/invites/group_invites_view.cpp
  features/groups/join/group_join_controller.h
  features/groups/join/group_join_controller.cpp
  features/groups/join/group_join_view.h
  features/groups/join/group_join_view.cpp
  features/groups/leaderboard/group_leaderboard_controller.h
  features/groups/leaderboard/group_leaderboard_controller.cpp
  features/groups/leaderboard/group_leaderboard_view.h
  features/groups/leaderboard/group_leaderboard_view.cpp
  features/groups/members/group_members_controller.h
  features/groups/members/group_members_controller.cpp
  features/groups/members/group_members_view.h
  features/groups/members/group_members_view.cpp
  features/groups/settings/group_settings_controller.h
  features/groups/settings/group_settings_controller.cpp
  features/groups/settings/group_settings_view.h
  features/groups/settings/group_settings_view.cpp
  features/groups/bindings/groups_bindings.h
  features/groups/bindings/groups_bindings.cpp
)
