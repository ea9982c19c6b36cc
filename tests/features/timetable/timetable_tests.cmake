# The timetable: its values and grid geometry (lanes, clock changes) and its screens over the
# demo service (the grid, the editor, the home card).
qm_add_test(timetable_tests
  SOURCES
    timetable/timetable_layout_test.cpp
    timetable/timetable_screens_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(timetable_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/timetable" "${CMAKE_CURRENT_SOURCE_DIR}/disputes")
