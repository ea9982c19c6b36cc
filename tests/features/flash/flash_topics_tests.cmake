# Tests of the topic states page, custom Flash and the flash picker: their controllers' rules and
# the pages through the screen harness against the fake service's demo (shots under shots/flash/).
qm_add_test(flash_topics_tests
  SOURCES
    flash/flash_topics_test.cpp
    flash/custom_flash_test.cpp
    flash/flash_picker_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
