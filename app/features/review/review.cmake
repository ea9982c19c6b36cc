# Review sessions: the review code, the session screen, the panel and card, the projector views. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/review/bindings/review_code_binding.cpp
  features/review/bindings/review_code_binding.h
  features/review/bindings/review_session_binding.cpp
  features/review/bindings/review_session_binding.h
  features/review/controllers/review_code_controller.cpp
  features/review/controllers/review_code_controller.h
  features/review/controllers/review_session_controller.cpp
  features/review/controllers/review_session_controller.h
  features/review/views/review_code_view.cpp
  features/review/views/review_code_view.h
  features/review/views/review_session_view.cpp
  features/review/views/review_session_view.h
  features/review/widgets/projector_type.cpp
  features/review/widgets/projector_type.h
  features/review/widgets/review_code_field.cpp
  features/review/widgets/review_code_field.h
  features/review/widgets/review_ended_pane.cpp
  features/review/widgets/review_ended_pane.h
  features/review/widgets/review_lists_panel.cpp
  features/review/widgets/review_lists_panel.h
  features/review/widgets/review_option_row.cpp
  features/review/widgets/review_option_row.h
)
