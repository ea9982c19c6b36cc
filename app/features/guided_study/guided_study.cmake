# Guided study: the study feed with the guided-study switch, the study plan wizard, the study
# plan's page, a topic's page with its gate question editor, and cohort progress.
# Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/guided_study/controllers/study_plan_dashboard_controller.h
  features/guided_study/controllers/study_plan_dashboard_controller.cpp
  features/guided_study/views/guided_study_views.h
  features/guided_study/views/study_plan_dashboard_view.cpp
  features/guided_study/controllers/study_item_detail_controller.h
  features/guided_study/controllers/study_item_detail_controller.cpp
  features/guided_study/views/study_item_detail_view.cpp
  features/guided_study/controllers/cohort_controller.h
  features/guided_study/controllers/cohort_controller.cpp
  features/guided_study/views/cohort_view.cpp
  features/guided_study/controllers/study_plan_wizard_controller.h
  features/guided_study/controllers/study_plan_wizard_controller.cpp
  features/guided_study/views/study_plan_wizard_view.cpp
  features/guided_study/controllers/study_gate_controller.h
  features/guided_study/controllers/study_gate_controller.cpp
  features/guided_study/views/study_gate_view.cpp
  features/guided_study/bindings/guided_study_bindings.h
  features/guided_study/bindings/guided_study_bindings.cpp
)
