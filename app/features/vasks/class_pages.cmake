# The vasks/class_pages screens: a class's courses ("/home/class/:spaceId/courses") and a course's
# class outline, and the real-names switch that the settings pages of groups, classes and
# institutions embed. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/vasks/controllers/class_courses_controller.h
  features/vasks/controllers/class_courses_controller.cpp
  features/vasks/bindings/class_courses_binding.h
  features/vasks/bindings/class_courses_binding.cpp
  features/vasks/views/class_courses_view.h
  features/vasks/views/class_courses_view.cpp
  features/vasks/controllers/class_outline_controller.h
  features/vasks/controllers/class_outline_controller.cpp
  features/vasks/bindings/class_outline_binding.h
  features/vasks/bindings/class_outline_binding.cpp
  features/vasks/views/class_outline_view.h
  features/vasks/views/class_outline_view.cpp
)
