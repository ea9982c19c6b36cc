# Tests of the app lock's screens over a real app lock (the rig of tests/app/core/app_lock/): the
# gate over a page with its dialog and notices, the PIN page in its three modes and the offer to
# lock again after sign-in.
qm_add_test(app_lock_screen_tests
  SOURCES
    app_lock/app_lock_gate_test.cpp
    app_lock/app_lock_pin_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(app_lock_screen_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
                           "${CMAKE_CURRENT_SOURCE_DIR}/../app/core/app_lock")
