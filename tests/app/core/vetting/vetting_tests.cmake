# Tests of the vetting services: the queue models' readers, the queue requests and their
# answers against the fake service (queries in order, totals, unreadable answers), the question
# quality services' requests, and the demo data behind them.
qm_add_test(vetting_tests
  SOURCES
    core/vetting/vetting_models_test.cpp
    core/vetting/curation_models_test.cpp
    core/vetting/vetting_queues_test.cpp
    core/vetting/question_quality_services_test.cpp
    core/vetting/vetting_demo_test.cpp
  LIBS qm_core_vetting qm_core_study_bank qm_core_organisation qm_core_services platform quillmere_api_client
       quillmere_ui qm_fake_service Qt6::Network Qt6::Concurrent QCoro6::Network)
target_include_directories(vetting_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http"
                           "${CMAKE_CURRENT_SOURCE_DIR}/core/organisation")
