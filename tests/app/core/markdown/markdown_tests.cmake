# Question markdown: the inline pre-pass and text rules, the document md4c builds, the view,
# question figures, the passage fold, the CommonMark examples and the screen shots.
qm_add_test(markdown_tests
  SOURCES
    core/markdown/markdown_inline_syntaxes_test.cpp
    core/markdown/markdown_text_rules_test.cpp
    core/markdown/markdown_document_test.cpp
    core/markdown/markdown_view_test.cpp
    core/markdown/question_figure_test.cpp
    core/markdown/passage_fold_test.cpp
    core/markdown/commonmark_examples_test.cpp
    core/markdown/markdown_shots_test.cpp
    core/markdown/fake_question_figure_service.h
  LIBS qm_core_markdown qm_core_preferences qm_core_services platform quillmere_api_client
       quillmere_ui md4c::md4c Qt6::Gui Qt6::Widgets Qt6::Network QCoro6::Core QCoro6::Network)
target_include_directories(markdown_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core")
# The CommonMark examples come from the npm package that tests/support/commonmark/fetch.sh
# installs; the test skips itself when they are missing.
target_compile_definitions(markdown_tests PRIVATE
  QM_COMMONMARK_SPEC_JSON="${CMAKE_SOURCE_DIR}/tests/support/commonmark/node_modules/commonmark-spec/spec.json")
