# The question bank screens: the block parser and the compose screen with its passage dialog.
# Included from app/CMakeLists.txt, so paths are relative to app/. The files are compiled on
# their own (outside the unity units), so their file-local helpers never meet another screen's.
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
  features/question_bank/bindings/question_bank_bindings.h
  features/question_bank/bindings/question_bank_bindings.cpp
)
target_sources(qm_app PRIVATE ${qm_question_bank_sources})
set_source_files_properties(${qm_question_bank_sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
