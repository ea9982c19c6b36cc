# The question card, the answer inputs and the question layouts, sections and passages. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/player/question/player_texts.h
  features/player/question/player_texts.cpp
  features/player/question/question_card.h
  features/player/question/question_card.cpp
  features/player/question/passage_card.h
  features/player/question/passage_card.cpp
  features/player/question/question_layouts.h
  features/player/question/question_layouts.cpp
)
