# Question markdown with math: our inline syntaxes on each block's text, md4c (GitHub dialect,
# raw HTML and md4c's own math off) into a QTextDocument, the markdown view, scrolling math,
# question figures, the reading scale and the passage fold. Included from app/CMakeLists.txt, so paths are relative
# to app/. The TeX layout comes from platform_math.
find_package(md4c REQUIRED CONFIG GLOBAL)
add_library(qm_core_markdown OBJECT
  core/seams/question_figure_store.h
  core/seams/question_asset_resolver.h
  core/markdown/markdown_inline_syntaxes.h
  core/markdown/markdown_inline_syntaxes.cpp
  core/markdown/markdown_document.h
  core/markdown/markdown_document.cpp
  core/markdown/markdown_body.h
  core/markdown/markdown_body.cpp
  core/markdown/markdown_plain_text.h
  core/markdown/markdown_plain_text.cpp
  core/markdown/markdown_asset_image.h
  core/markdown/markdown_asset_image.cpp
  core/markdown/markdown_v1_view.h
  core/markdown/markdown_v1_view.cpp
  core/markdown/math_scroll_box.h
  core/markdown/math_scroll_box.cpp
  core/markdown/question_text_scale.h
  core/markdown/question_text_scale.cpp
  core/markdown/question_figure.h
  core/markdown/question_figure.cpp
  core/markdown/passage_fold.h
  core/markdown/passage_fold.cpp
)
target_include_directories(qm_core_markdown PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_markdown PUBLIC qm_core_preferences platform platform_math quillmere_ui md4c::md4c
  Qt6::Widgets Qt6::Network QCoro6::Core)
