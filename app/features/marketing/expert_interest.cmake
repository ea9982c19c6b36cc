# The marketing/expert_interest screens: the staff's review of the expert-interest entries sent
# from the public web site (the paged list by status and one entry's page). Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/marketing/interest/expert_interest_texts.h
  features/marketing/interest/expert_interest_texts.cpp
  features/marketing/interest/expert_interest_controllers.h
  features/marketing/interest/expert_interest_controllers.cpp
  features/marketing/interest/expert_interest_views.h
  features/marketing/interest/expert_interest_views.cpp
)
