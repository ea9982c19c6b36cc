# The timetable: the day and week grid with its lane layout, the timetable screen, the event
# editor and the home feed's timetable card. Included from app/CMakeLists.txt, so paths are
# relative to app/.
target_sources(qm_app PRIVATE
  features/timetable/controllers/timetable_controller.h
  features/timetable/controllers/timetable_controller.cpp
  features/timetable/controllers/timetable_event_editor_controller.h
  features/timetable/controllers/timetable_event_editor_controller.cpp
  features/timetable/views/timetable_views.h
  features/timetable/views/timetable_view.cpp
  features/timetable/views/timetable_event_editor_view.cpp
  features/timetable/bindings/timetable_bindings.h
  features/timetable/bindings/timetable_bindings.cpp
)
