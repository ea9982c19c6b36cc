# Study services: the content hierarchy, outlines and the material viewer (PDFs opened from
# memory through QtPdf), with the page view that shows an opened material's page. Included from
# app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_content OBJECT
  core/services/band_counts.h
  core/services/content_hierarchy_models.h
  core/services/content_hierarchy_models.cpp
  core/services/content_hierarchy_service.h
  core/services/content_hierarchy_service.cpp
  core/services/outline_service.h
  core/services/outline_service.cpp
  core/services/material_document.h
  core/services/material_viewer_service.h
  core/services/material_viewer_service.cpp
  core/widgets/material_page_view.h
  core/widgets/material_page_view.cpp
)
target_include_directories(qm_core_content PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_content PUBLIC qm_core_organisation qm_core_services platform quillmere_api_client Qt6::Core Qt6::Gui
                      Qt6::Widgets Qt6::Network Qt6::Pdf QCoro6::Core QCoro6::Network)
