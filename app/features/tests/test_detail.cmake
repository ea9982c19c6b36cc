# The test detail: permissions, lifecycle, archive, daily tests, retakes, starting or resuming. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/tests/test_detail_binding.h
)
