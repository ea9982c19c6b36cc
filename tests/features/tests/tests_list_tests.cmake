# Tests of the tests list and the test scope picker: the list controller's rules over fake
# fetches, the picker's state over answers released by hand (late answers included), and the
# screens through the harness against the fake service (shots under shots/tests/).
qm_add_test(tests_list_feature_tests
  SOURCES
    tests/list/tests_list_controller_test.cpp
    tests/list/tests_list_screen_test.cpp
    tests/scope/test_scope_picker_model_test.cpp
    tests/scope/test_scope_picker_screen_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(tests_list_feature_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/scope")
