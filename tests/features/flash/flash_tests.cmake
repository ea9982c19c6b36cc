# Tests of the flash practice widgets: the switches, today's Flash texts and card, and the
# practice mascot's reactions and their view (shots under shots/flash/), and the flash demo data
# read through the services.
qm_add_test(flash_feature_tests
  SOURCES
    flash/flash_texts_test.cpp
    flash/today_flash_card_test.cpp
    flash/flash_demo_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
