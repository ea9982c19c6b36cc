# Tests of the auth/sign_in screens: the sign-in and registration pages through the screen
# harness, and the demo accounts behind them.
qm_add_test(sign_in_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sign_in_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registration_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sign_in_demo_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(sign_in_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
