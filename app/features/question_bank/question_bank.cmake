# The question bank screens: the block parser, the compose screen with its passage dialog, the
# question detail screen with its edit and flag sheets, corpus browse and coverage, a material's
# detail screen with its parse summary and bank generation and its question list, and the
# question fixes queue and editor.
# Included from app/CMakeLists.txt, so paths are relative to app/.
set(qm_question_bank_sources
  features/question_bank/question_block_parser.h
  features/question_bank/question_block_parser.cpp
  features/question_bank/question_labels.h
  features/question_bank/question_labels.cpp
  features/question_bank/widgets/passage_editor.h
  features/question_bank/widgets/passage_editor.cpp
  features/question_bank/controllers/question_compose_controller.h
  features/question_bank/controllers/question_compose_controller.cpp
  features/question_bank/views/question_compose_view.h
  features/question_bank/views/question_compose_view.cpp
  features/question_bank/widgets/question_edit_sheet.h
  features/question_bank/widgets/question_edit_sheet.cpp
  features/question_bank/controllers/question_detail_controller.h
  features/question_bank/controllers/question_detail_controller.cpp
  features/question_bank/controllers/question_fixes_controller.h
  features/question_bank/controllers/question_fixes_controller.cpp
  features/question_bank/controllers/question_fix_edit_controller.h
  features/question_bank/controllers/question_fix_edit_controller.cpp
  features/question_bank/views/question_detail_view.h
  features/question_bank/views/question_detail_view.cpp
  features/question_bank/views/question_fixes_views.h
  features/question_bank/views/question_fixes_views.cpp
  features/question_bank/controllers/question_browse_controller.h
  features/question_bank/controllers/question_browse_controller.cpp
  features/question_bank/controllers/question_coverage_controller.h
  features/question_bank/controllers/question_coverage_controller.cpp
  features/question_bank/views/question_browse_view.h
  features/question_bank/views/question_browse_view.cpp
  features/question_bank/views/question_coverage_view.h
  features/question_bank/views/question_coverage_view.cpp
  features/question_bank/controllers/question_bank_list_controller.h
  features/question_bank/controllers/question_bank_list_controller.cpp
  features/question_bank/views/question_bank_list_view.h
  features/question_bank/views/question_bank_list_view.cpp
  features/question_bank/question_count_proposal.h
  features/question_bank/question_count_proposal.cpp
  features/question_bank/controllers/bank_status_controller.h
  features/question_bank/controllers/bank_status_controller.cpp
  features/question_bank/controllers/parse_summary_controller.h
  features/question_bank/controllers/parse_summary_controller.cpp
  features/question_bank/controllers/resource_detail_controller.h
  features/question_bank/controllers/resource_detail_controller.cpp
  features/question_bank/widgets/resource_edit_sheet.h
  features/question_bank/widgets/resource_edit_sheet.cpp
  features/question_bank/views/resource_detail_view.h
  features/question_bank/views/resource_detail_view.cpp
  features/question_bank/bindings/question_bank_bindings.h
  features/question_bank/bindings/question_bank_bindings.cpp
)
target_sources(qm_app PRIVATE ${qm_question_bank_sources})
# A developer's build compiles these on their own; CI puts them in the unity units (qm_compile_alone).
qm_compile_alone(${qm_question_bank_sources})
