# Programme and directory administration: the programme list, programme creation, the directory's
# verification and node request queues, and the class and programme request queues. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/programme_requests/widgets/queue_texts.h
  features/programme_requests/widgets/queue_texts.cpp
  features/programme_requests/controllers/programme_admin_list_controller.h
  features/programme_requests/controllers/programme_admin_list_controller.cpp
  features/programme_requests/views/programme_admin_list_view.h
  features/programme_requests/views/programme_admin_list_view.cpp
  features/programme_requests/controllers/programme_create_controller.h
  features/programme_requests/controllers/programme_create_controller.cpp
  features/programme_requests/widgets/subject_row_card.h
  features/programme_requests/widgets/subject_row_card.cpp
  features/programme_requests/views/programme_create_view.h
  features/programme_requests/views/programme_create_view.cpp
  features/programme_requests/widgets/queue_dialogs.h
  features/programme_requests/widgets/queue_dialogs.cpp
  features/programme_requests/controllers/verification_queue_controller.h
  features/programme_requests/controllers/verification_queue_controller.cpp
  features/programme_requests/views/verification_queue_view.h
  features/programme_requests/views/verification_queue_view.cpp
  features/programme_requests/controllers/class_request_queue_controller.h
  features/programme_requests/controllers/class_request_queue_controller.cpp
  features/programme_requests/views/class_request_queue_view.h
  features/programme_requests/views/class_request_queue_view.cpp
  features/programme_requests/controllers/programme_request_queue_controller.h
  features/programme_requests/controllers/programme_request_queue_controller.cpp
  features/programme_requests/views/programme_request_queue_view.h
  features/programme_requests/views/programme_request_queue_view.cpp
  features/programme_requests/bindings/programme_requests_bindings.h
  features/programme_requests/bindings/programme_requests_bindings.cpp
)
