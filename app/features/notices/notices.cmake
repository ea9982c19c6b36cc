# The notices/notices screens: notice switches' lookup, notice wording, the notice strip, the
# shared inbox conversation, the member's notice, alert and service-team screens, the space
# notices list, the composer, the admin notice, alert and thread screens, messaging a person and
# the admin inbox. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/notices/notice_flags.h
  features/notices/notice_flags.cpp
  features/notices/notice_labels.h
  features/notices/notice_labels.cpp
  features/notices/widgets/inbox_conversation_widgets.h
  features/notices/widgets/inbox_conversation_widgets.cpp
  features/notices/controllers/inbox_conversation.h
  features/notices/controllers/inbox_conversation.cpp
  features/notices/controllers/member_conversations.h
  features/notices/controllers/member_conversations.cpp
  features/notices/controllers/space_notices_controller.h
  features/notices/controllers/space_notices_controller.cpp
  features/notices/views/conversation_page.h
  features/notices/views/conversation_page.cpp
  features/notices/views/member_conversation_views.h
  features/notices/views/member_conversation_views.cpp
  features/notices/views/space_notices_view.h
  features/notices/views/space_notices_view.cpp
  features/notices/controllers/notice_compose_controller.h
  features/notices/controllers/notice_compose_controller.cpp
  features/notices/controllers/admin_conversations.h
  features/notices/controllers/admin_conversations.cpp
  features/notices/views/notice_compose_view.h
  features/notices/views/notice_compose_view.cpp
  features/notices/views/admin_conversation_views.h
  features/notices/views/admin_conversation_views.cpp
  features/notices/views/message_person_sheets.cpp
  features/notices/controllers/admin_inbox_controller.h
  features/notices/controllers/admin_inbox_controller.cpp
  features/notices/views/admin_inbox_view.h
  features/notices/views/admin_inbox_view.cpp
  features/notices/bindings/notices_bindings.h
  features/notices/bindings/notices_bindings.cpp
)
