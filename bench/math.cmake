# The TeX layout engine: median layout time per formula over a set of typical school formulas
# (target <= 100 us), and layout plus paint of the whole set.
add_executable(bench_math bench_math.cpp)
target_link_libraries(bench_math PRIVATE platform_math qm_bench_support Qt6::Gui)
target_include_directories(bench_math PRIVATE "${CMAKE_SOURCE_DIR}/tests/platform/math")
set_target_properties(bench_math PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
