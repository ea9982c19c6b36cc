# The glance (the home-screen tile's digest and its tile document), its refresh, the attention
# centre and the background entry points. Included from app/CMakeLists.txt, so paths are
# relative to app/. GlanceBackground::cancel itself lives in qm_core_services (http/http.cmake).
add_library(qm_core_glance OBJECT
  core/glance/attention_snapshot.h
  core/glance/attention_snapshot.cpp
  core/glance/glance_snapshot.h
  core/glance/glance_snapshot.cpp
  core/glance/glance_service.h
  core/glance/glance_service.cpp
  core/glance/glance_refresh_service.h
  core/glance/glance_refresh_service.cpp
  core/glance/attention_service.h
  core/glance/attention_service.cpp
  core/glance/attention_center_service.h
  core/glance/attention_center_service.cpp
)
target_include_directories(qm_core_glance PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_glance PUBLIC qm_core_services platform quillmere_api_client Qt6::Core
  Qt6::Network QCoro6::Core)
