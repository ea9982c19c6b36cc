# Tests of the flash home page (today's Flash, subjects, the ready banner, the reminder) and the practice mascot preview.
# The controller over the real flash service against the fake service, the page and its sheets
# through the screen harness, and the preview (shots under shots/flash-home/).
qm_add_test(flash_home_tests
  SOURCES
    flash/flash_home_controller_test.cpp
    flash/flash_home_screen_test.cpp
    flash/flash_home_vasker_preview_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(flash_home_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
