# The test result: its controller and screen, sharing a result, asking in chat, the flag and dispute sheets. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/result/test_result_binding.h
)
