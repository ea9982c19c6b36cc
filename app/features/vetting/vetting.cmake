# The staff vetting queue of a space, a library course or a discipline: its controller, screen,
# card, filter bar and topic sheet, difficulty check panel and evidence sheet, filed-under rows and
# point picker, and the guard that sends held decisions before the window closes. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/vetting/controllers/vetting_queue_controller.h
  features/vetting/controllers/vetting_queue_controller.cpp
  features/vetting/bindings/vetting_queue_binding.h
  features/vetting/bindings/vetting_queue_binding.cpp
  features/vetting/views/vetting_queue_view.h
  features/vetting/views/vetting_queue_view.cpp
  features/vetting/widgets/vetting_styles.h
  features/vetting/widgets/difficulty_band.h
  features/vetting/widgets/difficulty_band.cpp
  features/vetting/widgets/vetting_prompts.h
  features/vetting/widgets/vetting_prompts.cpp
  features/vetting/widgets/vetting_card.h
  features/vetting/widgets/vetting_card.cpp
  features/vetting/widgets/difficulty_check_panel.h
  features/vetting/widgets/difficulty_check_panel.cpp
  features/vetting/widgets/difficulty_evidence_sheet.h
  features/vetting/widgets/difficulty_evidence_sheet.cpp
  features/vetting/widgets/vetting_filed_under.h
  features/vetting/widgets/vetting_filed_under.cpp
  features/vetting/widgets/vetting_filters.h
  features/vetting/widgets/vetting_filters.cpp
  features/vetting/widgets/vetting_quit_guard.h
  features/vetting/widgets/vetting_quit_guard.cpp
)
# A developer's build compiles these on their own; CI puts them in the unity units (qm_compile_alone).
qm_compile_alone(
  features/vetting/controllers/vetting_queue_controller.cpp
  features/vetting/views/vetting_queue_view.cpp
  features/vetting/widgets/difficulty_band.cpp
  features/vetting/widgets/vetting_prompts.cpp
  features/vetting/widgets/vetting_card.cpp
  features/vetting/widgets/difficulty_check_panel.cpp
  features/vetting/widgets/difficulty_evidence_sheet.cpp
  features/vetting/widgets/vetting_filed_under.cpp
  features/vetting/widgets/vetting_filters.cpp
  features/vetting/widgets/vetting_quit_guard.cpp
)
