# The notification centre: "/home/notifications". Included from app/CMakeLists.txt, so paths are
# relative to app/.
target_sources(qm_app PRIVATE
  features/notifications/controllers/notifications_controller.h
  features/notifications/controllers/notifications_controller.cpp
  features/notifications/views/notifications_view.h
  features/notifications/views/notifications_view.cpp
  features/notifications/bindings/notifications_binding.h
  features/notifications/bindings/notifications_binding.cpp
)
