# The curation editor over 40 modules x 8 subtopics x 6 points with every row open: a tick's
# answer to the painted frame with 1,500 nodes held, against the same tree with an empty curation
# (bench_curation.cpp).
add_executable(bench_curation bench_curation.cpp)
target_link_libraries(bench_curation PRIVATE qm_bench_support qm_app Qt6::Widgets Qt6::Network QCoro6::Core)
set_target_properties(bench_curation PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
                                                BUILD_RPATH "$<TARGET_FILE_DIR:qm_app>")
