# The test detail: permissions, lifecycle, archive, daily tests, retakes, starting or resuming. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/tests/daily/missing_key.h
  features/tests/daily/missing_key.cpp
  features/tests/daily/daily_dialog_card.h
  features/tests/daily/daily_dialog_card.cpp
  features/tests/daily/daily_test_dialogs.h
  features/tests/daily/daily_test_dialogs.cpp
  features/tests/detail/bindings/test_detail_binding.h
  features/tests/detail/bindings/test_detail_binding.cpp
  features/tests/detail/controllers/test_detail_controller.h
  features/tests/detail/controllers/test_detail_controller.cpp
  features/tests/detail/views/test_detail_view.h
  features/tests/detail/views/test_detail_view.cpp
  features/tests/detail/widgets/confirm_archive_class_test.h
  features/tests/detail/widgets/confirm_archive_class_test.cpp
  features/tests/detail/widgets/daily_panels.h
  features/tests/detail/widgets/daily_panels.cpp
)
