# The vasks/class_members screen: the people of a class ("/home/class/:spaceId/members") and the
# question before a member is removed. Included from app/CMakeLists.txt, so paths are relative
# to app/.
target_sources(qm_app PRIVATE
  features/vasks/controllers/class_members_controller.h
  features/vasks/controllers/class_members_controller.cpp
  features/vasks/bindings/class_members_binding.h
  features/vasks/bindings/class_members_binding.cpp
  features/vasks/views/class_members_view.h
  features/vasks/views/class_members_view.cpp
)
