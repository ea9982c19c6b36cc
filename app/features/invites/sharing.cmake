# The invites/sharing pieces the staff invite screens share: one invite link as a card
# (StaffInviteRow), the list, load and revoke of links (StaffInvitesController), the "Copy" and "Share" pair and the usage and ended wording. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
)
