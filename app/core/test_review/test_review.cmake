# Study services: the test service with the review codes this device opened, the count of tests
# still to sit, and the shared-device review. Included from app/CMakeLists.txt, so paths are
# relative to app/.
add_library(qm_core_test_review OBJECT
  core/test_review/test_models.h
  core/test_review/test_models.cpp
  core/test_review/test_service.h
  core/test_review/test_service.cpp
  core/test_review/pending_tests_service.h
  core/test_review/pending_tests_service.cpp
  core/test_review/review_device.h
  core/test_review/review_device.cpp
  core/test_review/review_service.h
  core/test_review/review_service.cpp
  core/test_review/curated_test_draft.h
  core/test_review/curated_test_draft.cpp
  core/test_review/paper_questions.h
  core/test_review/paper_questions.cpp
  core/test_review/test_mix.h
  core/test_review/test_mix.cpp
  core/test_review/daily_tests.h
  core/test_review/daily_tests.cpp
)
target_include_directories(qm_core_test_review PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_test_review PUBLIC qm_core_content qm_core_preferences qm_core_organisation
  qm_core_services platform quillmere_api_client Qt6::Core Qt6::Network QCoro6::Core QCoro6::Network)
