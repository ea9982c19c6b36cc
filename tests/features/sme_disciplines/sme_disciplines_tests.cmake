# Tests of the experts' Library and the request queue through the screen harness against the demo
# Library (the Library's rig, tests/features/library/library_rig.h).
qm_add_test(sme_screens_tests
  SOURCES sme_disciplines/sme_screens_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(sme_screens_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/library")
