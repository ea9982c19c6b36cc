# The library, curation and discipline administration services and the subject-expert and
# library-tutor services: request shapes against the fake service, the pages they build and the
# failures they pass on; the demo's library answers read through the services.
qm_add_test(library_admin_tests
  SOURCES
    core/library_admin/library_admin_services_test.cpp
    core/library_admin/expert_tutor_services_test.cpp
    core/library_admin/library_admin_demo_test.cpp
  LIBS qm_core_library_admin qm_core_organisation qm_core_services platform quillmere_api_client quillmere_ui
       qm_fake_service Qt6::Network Qt6::Concurrent QCoro6::Network)
target_include_directories(library_admin_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http"
                           "${CMAKE_CURRENT_SOURCE_DIR}/core/organisation")
