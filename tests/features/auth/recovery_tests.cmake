# Tests of the auth/recovery screens: the code clean-up and the reset checks, the e-mail code
# page, the verification link and nudge pages, the home feed's card and the password pages,
# through the screen harness against the fake service.
qm_add_test(recovery_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/code_normaliser_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/verify_code_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/verify_link_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/verify_card_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reset_password_screen_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(recovery_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
