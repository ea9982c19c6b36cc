# The test player: opening it on a 60-question test with math and figures (route to the first
# painted frame of its questions) and moving to the next question (key to painted frame), each
# against the same screen holding plain text only, in one run (bench_player.cpp).
add_executable(bench_player bench_player.cpp)
target_link_libraries(bench_player PRIVATE qm_bench_support qm_app Qt6::Widgets Qt6::Network QCoro6::Core)
target_include_directories(bench_player PRIVATE "${CMAKE_BINARY_DIR}/generated")
set_target_properties(bench_player PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
                                              BUILD_RPATH "$<TARGET_FILE_DIR:qm_app>")
