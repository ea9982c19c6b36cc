# Start-up figures: the host program to its first frame, and the application library with all
# registrations to the first frame of "/login" against a bare Qt window (bench_startup.cpp).
add_executable(bench_startup bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE qm_bench_support qm_app Qt6::Widgets)
target_compile_definitions(bench_startup PRIVATE QM_HOST_PROGRAM="$<TARGET_FILE:qm_host>")
set_target_properties(bench_startup PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
                                               BUILD_RPATH "$<TARGET_FILE_DIR:qm_app>")
add_dependencies(bench_startup qm_host qm_app)
