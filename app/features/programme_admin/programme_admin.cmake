# Programme administration: one programme's management (details, visibility steps, platform
# class, stages and their classes, deletion) and its subjects (references, main course,
# curations). Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/programme_admin/programme_admin_texts.h
  features/programme_admin/programme_admin_texts.cpp
  features/programme_admin/models/programme_subject_form.h
  features/programme_admin/widgets/programme_dialog.h
  features/programme_admin/widgets/programme_dialog.cpp
  features/programme_admin/widgets/stage_confirmations.h
  features/programme_admin/widgets/stage_confirmations.cpp
  features/programme_admin/controllers/programme_manage_controller.h
  features/programme_admin/controllers/programme_manage_controller.cpp
  features/programme_admin/widgets/programme_stages_card.h
  features/programme_admin/widgets/programme_stages_card.cpp
  features/programme_admin/views/programme_manage_view.h
  features/programme_admin/views/programme_manage_view.cpp
  features/programme_admin/widgets/main_course_dialog.h
  features/programme_admin/widgets/main_course_dialog.cpp
  features/programme_admin/widgets/subject_sheets.h
  features/programme_admin/widgets/subject_sheets.cpp
  features/programme_admin/controllers/programme_subjects_controller.h
  features/programme_admin/controllers/programme_subjects_controller.cpp
  features/programme_admin/views/programme_subjects_view.h
  features/programme_admin/views/programme_subjects_view.cpp
  features/programme_admin/bindings/programme_admin_bindings.h
  features/programme_admin/bindings/programme_admin_bindings.cpp
)
