# The question-quality screens of experts and staff: the expert's dispute queue, the difficulty
# report, a library course's explanations and question offers, and the removal requests.
# Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/quality/controllers/sme_queue_controller.h
  features/quality/controllers/sme_queue_controller.cpp
  features/quality/controllers/quality_controllers.h
  features/quality/controllers/quality_controllers.cpp
  features/quality/views/quality_views.h
  features/quality/views/quality_views.cpp
  features/quality/bindings/quality_bindings.h
  features/quality/bindings/quality_bindings.cpp
)
