# Shared bindings (app/core/bindings): the global registrations that make every long-lived
# object at start-up. Included from app/CMakeLists.txt after the service areas, so paths are
# relative to app/.
target_sources(qm_core_services PRIVATE
  core/bindings/initial_binding.h
  core/bindings/initial_binding.cpp
)
