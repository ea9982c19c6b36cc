# The invites/sharing pieces the staff invite screens share: one invite link as a card
# (StaffInviteRow), the list, load and revoke of links (StaffInvitesController), the "Copy" and "Share" pair and the usage and ended wording. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/invites/invite_wording.h
  features/invites/invite_wording.cpp
  features/invites/widgets/invite_link_buttons.h
  features/invites/widgets/invite_link_buttons.cpp
  features/invites/widgets/staff_invite_row.h
  features/invites/widgets/staff_invite_row.cpp
  features/invites/staff_invites_controller.h
  features/invites/staff_invites_controller.cpp
)
