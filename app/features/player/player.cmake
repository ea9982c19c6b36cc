# The test player: its controller, navigation, flash play and the player screen. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/player/player_binding.h
)
