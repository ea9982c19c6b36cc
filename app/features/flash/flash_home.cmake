# The flash home page (today's Flash, subjects, the ready banner, the reminder) and the practice mascot preview. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/flash/home/flash_binding.h
  features/flash/home/flash_binding.cpp
  features/flash/home/flash_controller.h
  features/flash/home/flash_controller.cpp
  features/flash/home/flash_home_parts.h
  features/flash/home/flash_home_parts.cpp
  features/flash/home/flash_view.h
  features/flash/home/flash_view.cpp
  features/flash/home/reminder_time_dialog.h
  features/flash/home/reminder_time_dialog.cpp
  features/flash/home/vasker_settings_card.h
  features/flash/home/vasker_settings_card.cpp
  features/flash/home/vasker_preview_binding.h
  features/flash/home/vasker_preview_binding.cpp
  features/flash/home/vasker_preview_controller.h
  features/flash/home/vasker_preview_controller.cpp
  features/flash/home/vasker_preview_view.h
  features/flash/home/vasker_preview_view.cpp
)
