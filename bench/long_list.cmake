# The kit's long list of 10,000 mixed rows against a plain QListView of one-line strings: open to
# the first painted frame, scrolling end to end (median and worst frame) and resident memory
# (bench_long_list.cpp).
add_executable(bench_long_list bench_long_list.cpp)
target_link_libraries(bench_long_list PRIVATE quillmere_ui qm_bench_support Qt6::Widgets)
set_target_properties(bench_long_list PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
