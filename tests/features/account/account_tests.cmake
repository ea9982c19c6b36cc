# Tests of the account/account screens: the account and security hub, the profile page, name
# visibility and the name-report pieces, through the screen harness against the fake service.
qm_add_test(account_tests
  SOURCES
    account/account_hub_test.cpp
    account/profile_page_test.cpp
    account/name_visibility_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(account_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
