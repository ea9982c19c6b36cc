# The vasks/vasks screens: the Vasks tab, archived Vasks and courses, the class page with its
# leave dialog, class courses, members and outlines, and the real-names switch. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/vasks/controllers/vasks_controller.h
  features/vasks/controllers/vasks_controller.cpp
  features/vasks/controllers/my_courses_controller.h
  features/vasks/controllers/my_courses_controller.cpp
  features/vasks/bindings/vasks_binding.h
  features/vasks/bindings/vasks_binding.cpp
  features/vasks/views/vasks_view.h
  features/vasks/views/vasks_view.cpp
  features/vasks/controllers/archived_vasks_controller.h
  features/vasks/controllers/archived_vasks_controller.cpp
  features/vasks/bindings/archived_vasks_binding.h
  features/vasks/bindings/archived_vasks_binding.cpp
  features/vasks/views/archived_vasks_view.h
  features/vasks/views/archived_vasks_view.cpp
  features/vasks/controllers/my_class_controller.h
  features/vasks/controllers/my_class_controller.cpp
  features/vasks/bindings/my_class_binding.h
  features/vasks/bindings/my_class_binding.cpp
  features/vasks/views/my_class_view.h
  features/vasks/views/my_class_view.cpp
  features/vasks/widgets/leave_class_dialog.h
  features/vasks/widgets/leave_class_dialog.cpp
  features/vasks/widgets/class_invite_buttons.h
  features/vasks/widgets/class_invite_buttons.cpp
)
