# The exam formats of a subject: the format draft and paper labels, the format editor with its
# section editor and topic picker, and the practice papers a class makes from published formats.
# Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/exam_formats/models/format_draft.h
  features/exam_formats/models/format_draft.cpp
  features/exam_formats/models/paper_label.h
  features/exam_formats/models/paper_label.cpp
  features/exam_formats/controllers/exam_format_editor_controller.h
  features/exam_formats/controllers/exam_format_editor_controller.cpp
  features/exam_formats/controllers/exam_papers_controller.h
  features/exam_formats/controllers/exam_papers_controller.cpp
  features/exam_formats/bindings/exam_formats_bindings.h
  features/exam_formats/bindings/exam_formats_bindings.cpp
  features/exam_formats/widgets/exam_format_fields.h
  features/exam_formats/widgets/exam_format_fields.cpp
  features/exam_formats/widgets/topic_picker.h
  features/exam_formats/widgets/topic_picker.cpp
  features/exam_formats/widgets/section_editor_sheet.h
  features/exam_formats/widgets/section_editor_sheet.cpp
  features/exam_formats/views/exam_format_editor_view.h
  features/exam_formats/views/exam_format_editor_view.cpp
  features/exam_formats/views/exam_papers_view.h
  features/exam_formats/views/exam_papers_view.cpp
)
