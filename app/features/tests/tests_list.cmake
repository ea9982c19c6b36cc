# The tests list ("/home/tests") and the test scope picker. Included from app/CMakeLists.txt, so
# paths are relative to app/.
target_sources(qm_app PRIVATE
  features/tests/list/tests_list_binding.h
  features/tests/list/tests_list_binding.cpp
  features/tests/list/tests_list_controller.h
  features/tests/list/tests_list_controller.cpp
  features/tests/list/tests_list_view.h
  features/tests/list/tests_list_view.cpp
  features/tests/list/tests_list_widgets.h
  features/tests/list/tests_list_widgets.cpp
  features/tests/scope/test_scope_picker.h
  features/tests/scope/test_scope_picker.cpp
  features/tests/scope/test_scope_picker_model.h
  features/tests/scope/test_scope_picker_model.cpp
  features/tests/scope/test_scope_picker_sheet.h
  features/tests/scope/test_scope_picker_sheet.cpp
  features/tests/scope/test_scope_resources.cpp
)
