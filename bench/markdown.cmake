# Question markdown with math against the same text without math, laid out and painted.
add_executable(bench_markdown bench_markdown.cpp)
target_link_libraries(bench_markdown PRIVATE qm_core_markdown qm_core_preferences qm_core_services platform
  quillmere_api_client quillmere_ui md4c::md4c qm_bench_support Qt6::Widgets Qt6::Network QCoro6::Core)
set_target_properties(bench_markdown PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
