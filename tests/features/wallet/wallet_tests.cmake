# Tests of the wallet/wallet screens: the credits wallet through the screen harness against the
# fake service, with a fake link opener (shots under shots/spaces/).
qm_add_test(wallet_tests
  SOURCES wallet/wallet_screen_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(wallet_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../vasks"
  "${CMAKE_CURRENT_LIST_DIR}/../tests/scope")
