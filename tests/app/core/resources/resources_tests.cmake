# Tests of the resources services: the resumable upload against the fake service over real HTTP
# (random cuts, stalls and refusals, pause and resume across a new service object, expiring part
# addresses, every refusal budget), the resume records, and the resource service's requests,
# readers and single-shot upload.
qm_add_test(resources_tests
  SOURCES
    core/resources/resumable_upload_service_test.cpp
    core/resources/upload_resume_store_test.cpp
    core/resources/resource_service_test.cpp
  LIBS qm_core_resources qm_core_organisation qm_core_services platform quillmere_api_client qm_fake_service
       Qt6::Network Qt6::Concurrent QCoro6::Network)
target_include_directories(resources_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/resources")
