# The programmes/class_pages screens: browsing programmes by discipline, joining a class with its
# subjects, the class's invite links and join requests for its staff, and the student's My
# Programmes (screen and My Space section). Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/programmes/bindings/programme_bindings.h
  features/programmes/bindings/programme_bindings.cpp
  features/programmes/candidates/class_candidates_controller.h
  features/programmes/candidates/class_candidates_controller.cpp
  features/programmes/candidates/class_candidates_view.h
  features/programmes/candidates/class_candidates_view.cpp
  features/programmes/disciplines/discipline_browse_controllers.h
  features/programmes/disciplines/discipline_browse_controllers.cpp
  features/programmes/disciplines/discipline_browse_views.h
  features/programmes/disciplines/discipline_browse_views.cpp
  features/programmes/join/class_join_controller.h
  features/programmes/join/class_join_controller.cpp
  features/programmes/join/class_join_view.h
  features/programmes/join/class_join_view.cpp
  features/programmes/invites/class_invites_controller.h
  features/programmes/invites/class_invites_controller.cpp
  features/programmes/invites/class_invites_view.h
  features/programmes/invites/class_invites_view.cpp
  features/programmes/requests/class_requests_controller.h
  features/programmes/requests/class_requests_controller.cpp
  features/programmes/requests/class_requests_view.h
  features/programmes/requests/class_requests_view.cpp
  features/programmes/settings/class_subjects_controller.h
  features/programmes/settings/class_subjects_controller.cpp
  features/programmes/settings/class_subjects_view.h
  features/programmes/settings/class_subjects_view.cpp
  features/programmes/mine/my_programmes_controllers.h
  features/programmes/mine/my_programmes_controllers.cpp
  features/programmes/mine/my_programmes_views.h
  features/programmes/mine/my_programmes_views.cpp
)
