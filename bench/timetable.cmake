# The timetable grid's lane layout and block geometry for a week of 300 events that all
# overlap within their day, against the same events back to back, in one run (bench_timetable.cpp).
add_executable(bench_timetable bench_timetable.cpp)
target_link_libraries(bench_timetable PRIVATE qm_bench_support qm_app Qt6::Widgets Qt6::Network QCoro6::Core)
set_target_properties(bench_timetable PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
                                                 BUILD_RPATH "$<TARGET_FILE_DIR:qm_app>")
