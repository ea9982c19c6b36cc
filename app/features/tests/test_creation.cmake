# Test creation: choosing test questions and its page, the creation form with its daily options
# and question source, the test mix helpers and the composition composer. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/tests/choose/test_created_navigation.h
  features/tests/choose/test_created_navigation.cpp
  features/tests/choose/choose_test_questions_controller.h
  features/tests/choose/choose_test_questions_controller.cpp
  features/tests/choose/choose_test_questions_binding.h
  features/tests/choose/choose_test_questions_binding.cpp
  features/tests/create/test_create_controller.h
  features/tests/create/test_create_controller.cpp
  features/tests/create/test_create_binding.h
  features/tests/create/test_create_binding.cpp
  features/tests/create/test_create_widgets.h
  features/tests/create/test_create_widgets.cpp
  features/tests/create/test_create_pickers.h
  features/tests/create/test_create_pickers.cpp
  features/tests/create/composition_composer.h
  features/tests/create/composition_composer.cpp
  features/tests/create/test_create_view.h
  features/tests/create/test_create_view.cpp
  features/tests/choose/choose_test_questions_view.h
  features/tests/choose/choose_test_questions_view.cpp
)
