# Shared bindings (app/core/bindings): the global registrations that make every long-lived
# object at start-up. Included from app/CMakeLists.txt after the service areas, so paths are
# relative to app/.
add_library(qm_core_bindings OBJECT
  core/bindings/initial_binding.h
  core/bindings/initial_binding.cpp
)
target_link_libraries(qm_core_bindings PUBLIC qm_routes qm_core_services ${QM_CORE_AREA_TARGETS})
