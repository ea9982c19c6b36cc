# Desktop and in-app notifications: the notification centre and its API wrapper, push (nothing on
# the desktop), the desktop notifier of new chat messages, the exam alerts, and the desktop toast
# layer (freedesktop notifications over D-Bus on Linux, Windows toasts over a function table).
# Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_notifications OBJECT
  core/seams/chat_service.h
  core/seams/score_change_hook.h
  core/platform/desktop_toasts.h
  core/platform/desktop_toasts.cpp
  core/platform/desktop_toast_table.h
  core/platform/desktop_toast_table.cpp
  core/notifications/notification_service.h
  core/notifications/notification_service.cpp
  core/notifications/notification_center_service.h
  core/notifications/notification_center_service.cpp
  core/notifications/push_service.h
  core/notifications/push_service.cpp
  core/notifications/desktop_notifier_service.h
  core/notifications/desktop_notifier_service.cpp
  core/notifications/exam_alert_service.h
  core/notifications/exam_alert_service.cpp
)
if(WIN32)
  target_sources(qm_core_notifications PRIVATE
    core/platform/win/windows_desktop_toasts.h
    core/platform/win/windows_desktop_toasts.cpp)
else()
  target_sources(qm_core_notifications PRIVATE
    core/platform/linux/dbus_desktop_toasts.h
    core/platform/linux/dbus_desktop_toasts.cpp)
  target_link_libraries(qm_core_notifications PUBLIC Qt6::DBus)
endif()
target_include_directories(qm_core_notifications PUBLIC ${CMAKE_SOURCE_DIR})
# AppLifecycleService (app lock area), NavigationService (navigation area) and GlanceSnapshot
# (glance area) are used here.
target_link_libraries(qm_core_notifications PUBLIC qm_routes qm_core_services platform quillmere_api_client Qt6::Core
  Qt6::Network QCoro6::Core
  qm_core_app_lock qm_core_navigation qm_core_glance)
