# Question markdown with math: our inline pre-pass, md4c (GitHub dialect, raw HTML and md4c's
# own math off) into a QTextDocument, the markdown view, scrolling math, question figures, the
# reading scale and the passage fold. Included from app/CMakeLists.txt, so paths are relative
# to app/. The TeX layout comes from platform_math.
find_package(md4c REQUIRED CONFIG GLOBAL)
add_library(qm_core_markdown OBJECT
  core/seams/question_figure_store.h
  core/seams/question_asset_resolver.h
  core/widgets/markdown_inline_syntaxes.h
  core/widgets/markdown_inline_syntaxes.cpp
  core/widgets/markdown_document.h
  core/widgets/markdown_document.cpp
  core/widgets/height_for_width_memo.h
  core/widgets/markdown_body.h
  core/widgets/markdown_body.cpp
  core/widgets/markdown_plain_text.h
  core/widgets/markdown_plain_text.cpp
  core/widgets/markdown_asset_image.h
  core/widgets/markdown_asset_image.cpp
  core/widgets/markdown_v1_view.h
  core/widgets/markdown_v1_view.cpp
  core/widgets/math_scroll_box.h
  core/widgets/math_scroll_box.cpp
  core/widgets/question_text_scale.h
  core/widgets/question_text_scale.cpp
  core/widgets/question_figure.h
  core/widgets/question_figure.cpp
  core/widgets/passage_fold.h
  core/widgets/passage_fold.cpp
)
target_include_directories(qm_core_markdown PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_markdown PUBLIC qm_core_preferences platform platform_math quillmere_ui md4c::md4c
  Qt6::Widgets Qt6::Network QCoro6::Core)
