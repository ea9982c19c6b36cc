# Study services: the test service with the review codes this device opened, the count of tests
# still to sit, and the shared-device review. Included from app/CMakeLists.txt, so paths are
# relative to app/.
add_library(qm_core_test_review OBJECT
  core/services/test_models.h
  core/services/test_models.cpp
  core/services/test_service.h
  core/services/test_service.cpp
  core/services/pending_tests_service.h
  core/services/pending_tests_service.cpp
  core/services/review_device.h
  core/services/review_device.cpp
  core/services/review_service.h
  core/services/review_service.cpp
)
target_include_directories(qm_core_test_review PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_test_review PUBLIC qm_core_organisation qm_core_services platform quillmere_api_client
  Qt6::Core Qt6::Network QCoro6::Core QCoro6::Network)
