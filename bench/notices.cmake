# The service-team conversation: "Show earlier" into a conversation holding 950 messages (answer
# to painted frame) against one holding 50, and a silent refresh merging into 1,000 held
# messages, in one run (bench_notices.cpp).
add_executable(bench_notices bench_notices.cpp)
target_link_libraries(bench_notices PRIVATE qm_bench_support qm_app Qt6::Widgets Qt6::Network QCoro6::Core)
target_include_directories(bench_notices PRIVATE "${CMAKE_BINARY_DIR}/generated")
set_target_properties(bench_notices PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
                                               BUILD_RPATH "$<TARGET_FILE_DIR:qm_app>")
