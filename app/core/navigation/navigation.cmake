# Wayfinding (the navigation manifest, the home feed, the user's Vasks) and the navigation
# service over the platform navigator. Included from app/CMakeLists.txt, so paths are relative
# to app/.
add_library(qm_core_navigation OBJECT
  core/navigation/wayfinding_service.h
  core/navigation/wayfinding_service.cpp
  core/navigation/navigation_service.h
  core/navigation/navigation_service.cpp
  core/navigation/manage_sections.h
  core/navigation/manage_sections.cpp
)
target_link_libraries(qm_core_navigation PUBLIC qm_routes qm_core_services platform quillmere_api_client Qt6::Widgets QCoro6::Core)
