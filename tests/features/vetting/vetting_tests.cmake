# The vetting queue: the decision sender, the controller's rules over the fake service, the
# screen and its sheets over the demo service, and the admin id pickers.
qm_add_test(vetting_screens_tests
  SOURCES
    vetting/vetting_queue_test.cpp
    vetting/vetting_sheets_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(vetting_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/vetting")
