# Tests of the test service, the pending tests count and the shared-device review: request shapes
# against the fake service, the kept review codes and the joined-review record, the creation
# bodies, the review code's forms, the review's end (server, expiry on the server's time,
# resume), and the test mix's split over the difficulty bands.
qm_add_test(test_review_tests
  SOURCES
    core/test_review/test_models_test.cpp
    core/test_review/test_service_test.cpp
    core/test_review/pending_tests_service_test.cpp
    core/test_review/review_service_test.cpp
    core/test_review/demo_tests_test.cpp
    core/test_review/test_mix_test.cpp
  LIBS qm_core_test_review qm_core_content qm_core_organisation qm_core_app_lock qm_core_preferences qm_core_services platform
       quillmere_api_client quillmere_ui qm_fake_service Qt6::Concurrent
       Qt6::Gui Qt6::Network QCoro6::Network)
target_include_directories(test_review_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http"
                           "${CMAKE_CURRENT_SOURCE_DIR}/core/test_review")
