# Tests of the programmes/class_pages screens: browsing programmes by discipline, joining a class
# (subjects, invite tokens, the confirmation), the class's join requests and invite links, through
# the screen harness against the demo.
qm_add_test(programmes_class_pages_tests
  SOURCES programmes/class_join_test.cpp programmes/class_requests_test.cpp
    programmes/my_programmes_test.cpp programmes/class_invites_test.cpp
    programmes/discipline_browse_test.cpp programmes/class_candidates_test.cpp
    programmes/class_settings_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(programmes_class_pages_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_SOURCE_DIR}/tests/features/institutions")
