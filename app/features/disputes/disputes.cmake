# The dispute screens and the pieces they share with the progress and question-quality screens:
# the student's disputes, a dispute's thread, a class's disputes, the tutor's queue and edit, the
# dispute wordings, the tutor's ruling banner and the plain list page. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/disputes/controllers/disputes_controller.h
  features/disputes/controllers/disputes_controller.cpp
  features/disputes/controllers/dispute_thread_controller.h
  features/disputes/controllers/dispute_thread_controller.cpp
  features/disputes/views/disputes_view.h
  features/disputes/views/disputes_view.cpp
  features/disputes/views/dispute_thread_view.h
  features/disputes/views/dispute_thread_view.cpp
  features/disputes/controllers/class_disputes_controller.h
  features/disputes/controllers/class_disputes_controller.cpp
  features/disputes/controllers/tutor_disputes_controller.h
  features/disputes/controllers/tutor_disputes_controller.cpp
  features/disputes/views/class_disputes_view.h
  features/disputes/views/class_disputes_view.cpp
  features/disputes/views/tutor_disputes_view.h
  features/disputes/views/tutor_disputes_view.cpp
  features/disputes/bindings/disputes_bindings.h
  features/disputes/bindings/disputes_bindings.cpp
)
