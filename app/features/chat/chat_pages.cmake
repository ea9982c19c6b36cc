# The chat's quieter pages: message search, the moderation queues of reported messages and of
# reported names and pictures, chat storage on the device, the chat-policy agreement with its
# cards, and the chat settings section that class and group settings pages place. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/chat/chat_notices.h
  features/chat/controllers/chat_policy_controller.h
  features/chat/controllers/chat_policy_controller.cpp
  features/chat/views/chat_policy_view.h
  features/chat/views/chat_policy_view.cpp
  features/chat/controllers/chat_search_controller.h
  features/chat/controllers/chat_search_controller.cpp
  features/chat/views/chat_search_view.h
  features/chat/views/chat_search_view.cpp
  features/chat/widgets/report_list_page.h
  features/chat/controllers/chat_moderation_controller.h
  features/chat/controllers/chat_moderation_controller.cpp
  features/chat/controllers/profile_reports_controller.h
  features/chat/controllers/profile_reports_controller.cpp
  features/chat/views/chat_moderation_view.h
  features/chat/views/chat_moderation_view.cpp
  features/chat/views/profile_reports_tab.h
  features/chat/views/profile_reports_tab.cpp
  features/chat/controllers/chat_storage_controller.h
  features/chat/controllers/chat_storage_controller.cpp
  features/chat/views/chat_storage_view.h
  features/chat/views/chat_storage_view.cpp
  features/chat/bindings/chat_pages_bindings.h
  features/chat/bindings/chat_pages_bindings.cpp
)
