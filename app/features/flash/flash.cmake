# The flash practice feature: its switches, today's Flash texts and card, the topic-state
# wording the card uses, and the practice mascot's reactions. Included from app/CMakeLists.txt,
# so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/flash/flash_flag.h
  features/flash/flash_flag.cpp
  features/flash/today_flash.h
  features/flash/today_flash.cpp
  features/flash/topic_states.h
  features/flash/topic_states.cpp
  features/flash/widgets/today_flash_card.h
  features/flash/widgets/today_flash_card.cpp
  features/flash/widgets/topic_state_chip.h
  features/flash/widgets/topic_state_chip.cpp
  features/flash/widgets/last_ten_dots.h
  features/flash/widgets/last_ten_dots.cpp
  features/flash/vasker/vasker_flag.h
  features/flash/vasker/vasker_flag.cpp
  features/flash/vasker/vasker_lines.h
  features/flash/vasker/vasker_lines.cpp
  features/flash/vasker/vasker_reactions.h
  features/flash/vasker/vasker_reactions.cpp
  features/flash/vasker/vasker_reaction_view.h
  features/flash/vasker/vasker_reaction_view.cpp
)
