# Test creation: choosing test questions, the creation form with daily options and question source, the composition composer. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/tests/test_create_binding.h
)
