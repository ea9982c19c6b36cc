# The vetting queue with a course queue answering 5,000 questions: the answer to the first painted
# frame and a scroll top to bottom, each against the same entries as plain one-line rows in the
# same long list, and how many cards are alive (bench_vetting.cpp).
add_executable(bench_vetting bench_vetting.cpp)
target_link_libraries(bench_vetting PRIVATE qm_bench_support qm_app Qt6::Widgets Qt6::Network QCoro6::Core)
set_target_properties(bench_vetting PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
                                               BUILD_RPATH "$<TARGET_FILE_DIR:qm_app>")
