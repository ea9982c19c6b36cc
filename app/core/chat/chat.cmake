# The chat engine over the local database: the chat service with its sync, live stream, outbox
# and message cache, the chat-policy gate, picture attachments and the storage ceiling.
# Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_chat OBJECT
  core/seams/chat_service.h
  core/seams/chat_policy_service.h
  core/chat/chat_event_stream.h
  core/chat/chat_event_stream.cpp
  core/chat/chat_engine.h
  core/chat/chat_engine.cpp
  core/chat/chat_policy_keeper.h
  core/chat/chat_policy_keeper.cpp
  core/chat/chat_attachment_service.h
  core/chat/chat_attachment_service.cpp
  core/chat/chat_storage_service.h
  core/chat/chat_storage_service.cpp
  core/chat/chat_control.h
  core/chat/chat_control.cpp
)
target_link_libraries(qm_core_chat PUBLIC qm_core_local_db qm_core_services qm_core_app_lock qm_core_preferences platform
                      quillmere_api_client Qt6::Core Qt6::Gui Qt6::Network Qt6::Concurrent QCoro6::Core QCoro6::Network)
