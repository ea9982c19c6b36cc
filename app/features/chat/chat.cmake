# Chat conversations: the switches, the composer's state, the conversation controller and
# screen with its tiles and sheets, and the conversation list with the inbox button. Included
# from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/chat/chat_flag.h
  features/chat/chat_arguments.h
  features/chat/message_text.h
  features/chat/message_text.cpp
  features/chat/poll_draft.h
  features/chat/poll_draft.cpp
  features/chat/controllers/chat_controller.h
  features/chat/controllers/chat_controller.cpp
  features/chat/bindings/chat_binding.h
  features/chat/bindings/chat_binding.cpp
  features/chat/views/chat_rows_view.h
  features/chat/views/chat_rows_view.cpp
  features/chat/views/chat_view.h
  features/chat/views/chat_view.cpp
  features/chat/widgets/chat_parts.h
  features/chat/widgets/chat_parts.cpp
  features/chat/widgets/chat_sheets.h
  features/chat/widgets/chat_sheets.cpp
  features/chat/widgets/composer_input.h
  features/chat/widgets/composer_input.cpp
  features/chat/widgets/message_tile.h
  features/chat/widgets/message_tile.cpp
  features/chat/widgets/poll_card.h
  features/chat/widgets/poll_card.cpp
  features/chat/widgets/shared_question_card.h
  features/chat/widgets/shared_question_card.cpp
  features/chat/list/chat_list_controller.h
  features/chat/list/chat_list_controller.cpp
  features/chat/list/chat_list_view.h
  features/chat/list/chat_list_view.cpp
  features/chat/list/chat_list_binding.h
  features/chat/list/chat_list_binding.cpp
)
