# Resumable multipart upload against one plain PUT, and hashing against sha256sum.
add_executable(bench_upload bench_upload.cpp)
target_link_libraries(bench_upload PRIVATE qm_core_resources qm_core_organisation qm_core_services platform
  quillmere_api_client qm_fake_service qm_bench_support Qt6::Core Qt6::Network Qt6::Concurrent QCoro6::Core QCoro6::Network)
target_include_directories(bench_upload PRIVATE "${CMAKE_SOURCE_DIR}/tests/support"
  "${CMAKE_SOURCE_DIR}/tests/app/core/resources")
set_target_properties(bench_upload PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
