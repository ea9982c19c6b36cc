# The question sufficiency screens of the staff: the course list with its discipline picker, one
# course's topics, subtopics and knowledge points, and the texts, bars and pill they share.
# Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/question_sufficiency/sufficiency_text.h
  features/question_sufficiency/sufficiency_text.cpp
  features/question_sufficiency/widgets/sufficiency_widgets.h
  features/question_sufficiency/widgets/sufficiency_widgets.cpp
  features/question_sufficiency/controllers/sufficiency_list_controller.h
  features/question_sufficiency/controllers/sufficiency_list_controller.cpp
  features/question_sufficiency/controllers/sufficiency_course_controller.h
  features/question_sufficiency/controllers/sufficiency_course_controller.cpp
  features/question_sufficiency/bindings/sufficiency_bindings.h
  features/question_sufficiency/bindings/sufficiency_bindings.cpp
  features/question_sufficiency/views/sufficiency_list_view.h
  features/question_sufficiency/views/sufficiency_list_view.cpp
  features/question_sufficiency/views/sufficiency_course_view.h
  features/question_sufficiency/views/sufficiency_course_view.cpp
)
