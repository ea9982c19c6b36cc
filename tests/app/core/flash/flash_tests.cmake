# Tests of the flash service and the question figure service.
qm_add_test(flash_tests
  SOURCES
    core/flash/flash_service_test.cpp
    core/flash/question_figure_service_test.cpp
  LIBS qm_core_flash qm_core_preferences qm_core_services platform quillmere_api_client Qt6::Network QCoro6::Network)
