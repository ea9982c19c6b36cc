# Tests of the glance: snapshots and tile documents, the refresh, the attention centre and the
# background entry points.
qm_add_test(glance_tests
  SOURCES
    core/glance/glance_snapshot_test.cpp
    core/glance/glance_refresh_service_test.cpp
    core/glance/attention_center_service_test.cpp
    core/glance/glance_background_test.cpp
  LIBS qm_core_glance qm_core_services platform quillmere_api_client qm_fake_service Qt6::Network
       QCoro6::Network)
target_include_directories(glance_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http" "${CMAKE_CURRENT_SOURCE_DIR}/core")
