# The curation editor (a curation's ticks over its library course, its drift and new nodes) and
# the filing queue (questions filed under the space's hierarchy, with the filing sheet). Included
# from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/curation/models/curation_ticks.h
  features/curation/models/curation_ticks.cpp
  features/curation/models/curation_queue_models.h
  features/curation/models/curation_queue_models.cpp
  features/curation/controllers/curation_editor_controller.h
  features/curation/controllers/curation_editor_controller.cpp
  features/curation/controllers/curation_queue_controller.h
  features/curation/controllers/curation_queue_controller.cpp
  features/curation/bindings/curation_bindings.h
  features/curation/bindings/curation_bindings.cpp
  features/curation/widgets/curation_styles.h
  features/curation/widgets/curation_styles.cpp
  features/curation/widgets/curation_editor_rows.h
  features/curation/widgets/curation_editor_rows.cpp
  features/curation/widgets/filing_sheet.h
  features/curation/widgets/filing_sheet.cpp
  features/curation/views/curation_editor_view.h
  features/curation/views/curation_editor_view.cpp
  features/curation/views/curation_queue_view.h
  features/curation/views/curation_queue_view.cpp
)
# A developer's build compiles these on their own; CI puts them in the unity units (qm_compile_alone).
qm_compile_alone(
  features/curation/models/curation_ticks.cpp
  features/curation/controllers/curation_editor_controller.cpp
  features/curation/controllers/curation_queue_controller.cpp
  features/curation/widgets/curation_editor_rows.cpp
  features/curation/widgets/filing_sheet.cpp
  features/curation/views/curation_editor_view.cpp
  features/curation/views/curation_queue_view.cpp
)
