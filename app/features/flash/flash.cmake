# The flash practice feature's small widgets: the topic-state chip, the last ten answers' dots and
# the practice mascot's reaction view (its switches, texts and reactions are in app/core/flash/
# and app/core/shared_ui/). Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/flash/widgets/topic_state_chip.h
  features/flash/widgets/topic_state_chip.cpp
  features/flash/widgets/last_ten_dots.h
  features/flash/widgets/last_ten_dots.cpp
  features/flash/vasker/vasker_reaction_view.h
  features/flash/vasker/vasker_reaction_view.cpp
)
