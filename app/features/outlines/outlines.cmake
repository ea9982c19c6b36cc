# The outlines/outlines screens: the library outline editor with its prompts, pick dialogs and
# import dialog, the outline submissions of a course with the submit sheet, and
# the entries no outline lists with their merge. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/outlines/controllers/library_outline_controller.h
  features/outlines/controllers/library_outline_controller.cpp
  features/outlines/widgets/outline_prompts.h
  features/outlines/widgets/outline_prompts.cpp
  features/outlines/views/library_outline_view.h
  features/outlines/views/library_outline_view.cpp
  features/outlines/widgets/guarded_dialog.h
  features/outlines/controllers/outline_submissions_controller.h
  features/outlines/controllers/outline_submissions_controller.cpp
  features/outlines/views/outline_submissions_view.h
  features/outlines/views/outline_submissions_view.cpp
  features/outlines/controllers/uncited_nodes_controller.h
  features/outlines/controllers/uncited_nodes_controller.cpp
  features/outlines/views/uncited_nodes_view.h
  features/outlines/views/uncited_nodes_view.cpp
  features/outlines/controllers/outline_import_controller.h
  features/outlines/controllers/outline_import_controller.cpp
  features/outlines/views/outline_import_view.h
  features/outlines/views/outline_import_view.cpp
  features/outlines/controllers/outline_proposal_controller.h
  features/outlines/controllers/outline_proposal_controller.cpp
  features/outlines/views/outline_proposal_view.h
  features/outlines/views/outline_proposal_view.cpp
  features/outlines/widgets/outline_line_editor.h
  features/outlines/widgets/outline_line_editor.cpp
)
