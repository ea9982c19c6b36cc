# The institutions/directory screens: the institution search, the directory's node page, the
# user's institutions, the institution page and its public-site switch, and a class's teaching
# staff. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/institutions/tutors/class_tutors_controller.h
  features/institutions/tutors/class_tutors_controller.cpp
  features/institutions/tutors/class_tutors_view.h
  features/institutions/tutors/class_tutors_view.cpp
  features/institutions/bindings/institution_bindings.h
  features/institutions/bindings/institution_bindings.cpp
  features/institutions/browse/institution_browse_controller.h
  features/institutions/browse/institution_browse_controller.cpp
  features/institutions/browse/institution_browse_view.h
  features/institutions/browse/institution_browse_view.cpp
  features/institutions/browse/browse_node_controller.h
  features/institutions/browse/browse_node_controller.cpp
  features/institutions/browse/browse_node_view.h
  features/institutions/browse/browse_node_view.cpp
  features/institutions/browse/programme_browse_controller.h
  features/institutions/browse/programme_browse_controller.cpp
  features/institutions/browse/programme_browse_view.h
  features/institutions/browse/programme_browse_view.cpp
  features/institutions/mine/institutions_list_controller.h
  features/institutions/mine/institutions_list_controller.cpp
  features/institutions/mine/institutions_list_view.h
  features/institutions/mine/institutions_list_view.cpp
  features/institutions/mine/institution_detail_controller.h
  features/institutions/mine/institution_detail_controller.cpp
  features/institutions/mine/institution_detail_view.h
  features/institutions/mine/institution_detail_view.cpp
)
