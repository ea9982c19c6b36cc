# The progress screens: the "Progress" tab, the syllabus coverage, a class test's results, a
# student's paper, one question's choices, a class's re-marked results and the answer-key
# changes. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/progress/widgets/progress_parts.h
  features/progress/widgets/progress_parts.cpp
  features/progress/controllers/progress_controller.h
  features/progress/controllers/progress_controller.cpp
  features/progress/controllers/coverage_controllers.h
  features/progress/controllers/coverage_controllers.cpp
  features/progress/controllers/class_test_controllers.h
  features/progress/controllers/class_test_controllers.cpp
  features/progress/views/progress_views.h
  features/progress/views/progress_views.cpp
  features/progress/bindings/progress_bindings.h
  features/progress/bindings/progress_bindings.cpp
)
