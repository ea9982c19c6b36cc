# The question block parser reading 1,000 pasted questions, against reading the same text line by
# line, in one run (bench_question_bank.cpp).
add_executable(bench_question_bank bench_question_bank.cpp
  ../app/features/question_bank/question_block_parser.cpp)
target_include_directories(bench_question_bank PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(bench_question_bank PRIVATE qm_bench_support Qt6::Core)
set_target_properties(bench_question_bank PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
