# Desktop and in-app notifications: the notification centre and its API wrapper, the desktop
# notifier, the exam alerts and the desktop toast layers (D-Bus on a private bus, the toast table).
if(NOT WIN32)
  qm_add_test(notifications_tests
    SOURCES
      core/notifications/notification_fakes.h
      core/notifications/fake_notification_server.h
      core/notifications/notification_center_service_test.cpp
      core/notifications/desktop_notifier_service_test.cpp
      core/notifications/exam_alert_service_test.cpp
      core/notifications/desktop_toasts_test.cpp
    LIBS qm_core_notifications qm_core_app_lock qm_core_glance
         qm_core_navigation qm_core_preferences
         qm_core_services platform quillmere_api_client Qt6::DBus Qt6::Network QCoro6::Network)
  target_include_directories(notifications_tests PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/core/http" "${CMAKE_CURRENT_SOURCE_DIR}/core" "${CMAKE_CURRENT_SOURCE_DIR}/core/notifications")
endif()
