# The tutoring/tutoring screens: a Library course's tutor pool with the refusal card, the tutor gaps, my
# tutoring with the home feed's tutoring card, the tutors overview and a tutor's activity, with
# the Library course label and the activity summary card.
# Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/tutoring/library_course_label.h
  features/tutoring/library_course_label.cpp
  features/tutoring/widgets/activity_summary_card.h
  features/tutoring/widgets/activity_summary_card.cpp
  features/tutoring/views/my_tutoring_view.h
  features/tutoring/views/my_tutoring_view.cpp
  features/tutoring/controllers/tutors_admin_controller.h
  features/tutoring/controllers/tutors_admin_controller.cpp
  features/tutoring/views/tutors_admin_view.h
  features/tutoring/views/tutors_admin_view.cpp
  features/tutoring/tutor_refusal.h
  features/tutoring/tutor_refusal.cpp
  features/tutoring/widgets/tutor_refusal_card.h
  features/tutoring/widgets/tutor_refusal_card.cpp
  features/tutoring/controllers/library_tutors_controller.h
  features/tutoring/controllers/library_tutors_controller.cpp
  features/tutoring/views/library_tutors_view.h
  features/tutoring/views/library_tutors_view.cpp
  features/tutoring/controllers/tutor_gaps_controller.h
  features/tutoring/controllers/tutor_gaps_controller.cpp
  features/tutoring/views/tutor_gaps_view.h
  features/tutoring/views/tutor_gaps_view.cpp
  features/tutoring/bindings/tutoring_bindings.h
  features/tutoring/bindings/tutoring_bindings.cpp
)
