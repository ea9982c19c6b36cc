# Study services: the content hierarchy, outlines and the material viewer (PDFs opened from
# memory through QtPdf), with the page view that shows an opened material's page. Included from
# app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_content OBJECT
  core/content/band_counts.h
  core/content/content_hierarchy_models.h
  core/content/content_hierarchy_models.cpp
  core/content/content_hierarchy_service.h
  core/content/content_hierarchy_service.cpp
  core/content/outline_service.h
  core/content/outline_service.cpp
  core/content/material_document.h
  core/content/material_viewer_service.h
  core/content/material_viewer_service.cpp
  core/content/material_page_view.h
  core/content/material_page_view.cpp
)
target_include_directories(qm_core_content PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_content PUBLIC qm_core_organisation qm_core_services platform quillmere_api_client Qt6::Core Qt6::Gui
                      Qt6::Widgets Qt6::Network Qt6::Pdf QCoro6::Core QCoro6::Network)
