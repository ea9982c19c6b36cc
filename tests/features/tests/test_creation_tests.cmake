# Tests of test creation: the question chooser's controller and page, the creation controller
# (previews, group rights, daily options, sources, the requests it makes) and page with the
# composer (shots under shots/tests/).
qm_add_test(test_creation_feature_tests
  SOURCES
    tests/choose/choose_test_questions_test.cpp
    tests/create/test_create_controller_test.cpp
    tests/create/test_create_screen_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
