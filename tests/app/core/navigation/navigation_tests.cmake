# Time labels and identifiers, the developer log, route names and path builders, the navigation service and
# wayfinding.
qm_add_test(navigation_tests
  SOURCES
    core/navigation/time_labels_test.cpp
    core/common/developer_log_test.cpp
    core/navigation/app_routes_test.cpp
    core/navigation/navigation_service_test.cpp
    core/navigation/wayfinding_service_test.cpp
  LIBS qm_core_navigation qm_core_services platform quillmere_api_client qm_fake_service Qt6::Network QCoro6::Network)
target_include_directories(navigation_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http" "${CMAKE_CURRENT_SOURCE_DIR}/core")
