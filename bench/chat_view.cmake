# The conversation screen: a conversation of 10,000 stored messages opened to its first frame
# and scrolled end to end, against the same list of plain-text rows (bench_chat_view.cpp).
add_executable(bench_chat_view bench_chat_view.cpp)
target_link_libraries(bench_chat_view PRIVATE qm_bench_support qm_app Qt6::Widgets Qt6::Network QCoro6::Core)
set_target_properties(bench_chat_view PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
                                                 BUILD_RPATH "$<TARGET_FILE_DIR:qm_app>")
add_dependencies(bench_chat_view qm_app)
