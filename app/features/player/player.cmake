# The test player: its controller, navigation, flash play and the player screen. Included from app/CMakeLists.txt, so paths are relative to app/.
# controller
target_sources(qm_app PRIVATE
  features/player/controllers/test_player_controller.h
  features/player/controllers/test_player_controller.cpp
  features/player/bindings/test_player_binding.h
  features/player/bindings/test_player_binding.cpp
)
# views
target_sources(qm_app PRIVATE
  features/player/views/test_player_view.h
  features/player/views/test_player_view.cpp
  features/player/views/flash_go_player.h
  features/player/views/flash_go_player.cpp
  features/player/widgets/test_timer_badge.h
  features/player/widgets/test_timer_badge.cpp
  features/player/widgets/question_nav_strip.h
  features/player/widgets/question_nav_strip.cpp
  features/player/widgets/flash_verdict_overlay.h
  features/player/widgets/flash_verdict_overlay.cpp
  features/player/widgets/player_vasker.h
  features/player/widgets/player_vasker.cpp
)
