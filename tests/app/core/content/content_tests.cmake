# The content services: the hierarchy (request shapes, the strict reading of the whole tree,
# vetted percentages), outlines (request shapes, trimmed titles) and the material viewer (the
# read link, the plain download, the content-type and empty checks, pages and their sizes, and
# that opening a material writes no file), with the content demo's routes.
qm_add_test(content_tests
  SOURCES
    core/content/content_hierarchy_service_test.cpp
    core/content/outline_service_test.cpp
    core/content/material_viewer_service_test.cpp
    core/content/content_demo_test.cpp
  LIBS qm_core_content qm_core_organisation qm_core_services quillmere_ui platform quillmere_api_client qm_fake_service Qt6::Widgets Qt6::Network
       Qt6::Pdf QCoro6::Network)
target_include_directories(content_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http"
                           "${CMAKE_CURRENT_SOURCE_DIR}/core/organisation")
