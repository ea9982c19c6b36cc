# The test result: its controller and screen, sharing a result, asking in chat, the flag and
# dispute sheets. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/result/remark_lines.h
  features/result/remark_lines.cpp
  features/result/bindings/test_result_binding.h
  features/result/bindings/test_result_binding.cpp
  features/result/controllers/test_result_controller.h
  features/result/controllers/test_result_controller.cpp
  features/result/views/test_result_view.h
  features/result/views/test_result_view.cpp
  features/result/views/result_sheets.h
  features/result/views/result_sheets.cpp
  features/result/widgets/result_sheet_parts.h
  features/result/widgets/result_sheet_parts.cpp
  features/result/widgets/result_share_card.h
  features/result/widgets/result_share_card.cpp
  features/result/widgets/answer_result_tile.h
  features/result/widgets/answer_result_tile.cpp
  features/result/widgets/dispute_detail_sheet.h
  features/result/widgets/dispute_detail_sheet.cpp
)
