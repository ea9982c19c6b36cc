# The Vasks tab reloading 10 pages (500 Vasks) from saved answers to the painted frame, against
# 1 page, in one run (bench_vasks.cpp).
add_executable(bench_vasks bench_vasks.cpp)
target_link_libraries(bench_vasks PRIVATE qm_bench_support qm_app Qt6::Widgets Qt6::Network QCoro6::Core)
set_target_properties(bench_vasks PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
                                             BUILD_RPATH "$<TARGET_FILE_DIR:qm_app>")
