# Review sessions: the review code, the session screen, the panel and card, the projector views. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/review/review_code_binding.h
)
