# The curation editor and the filing queue: the tick rules and the queue's places, both
# controllers' rules over fake services, and both screens over the demo service.
qm_add_test(curation_tests
  SOURCES
    curation/curation_ticks_test.cpp
    curation/curation_editor_controller_test.cpp
    curation/curation_queue_controller_test.cpp
    curation/curation_screens_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(curation_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/curation")
