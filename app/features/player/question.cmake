# The question card, the answer inputs and the question layouts, sections and passages. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/player/question_card.h
)
