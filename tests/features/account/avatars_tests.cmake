# Tests of the account/avatars screens: the builder's option, look and description rules, the
# upload page's size rules, cropper geometry and polling, the moderation queue's paging and
# ages, the per-space picture switch, and every page through the screen harness (shots under
# shots/avatars/).
qm_add_test(avatars_tests
  SOURCES
    account/avatar_builder_controller_test.cpp
    account/avatar_picture_queue_test.cpp
    account/avatar_screens_test.cpp
    account/picture_upload_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(avatars_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
