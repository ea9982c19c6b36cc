# The tests list, the test mix and the test scope picker. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/tests/tests_list_binding.h
)
