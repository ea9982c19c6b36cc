# Tests of the my_space/my_space screens: the My Space levels, the item form, the generate sheet
# and the resource list through the screen harness against the fake service, and their rules
# (shots under shots/my_space/).
qm_add_test(my_space_tests
  SOURCES my_space/my_space_rules_test.cpp my_space/hierarchy_screens_test.cpp
    my_space/resource_list_test.cpp my_space/material_viewer_test.cpp
    my_space/resource_upload_test.cpp my_space/node_attachment_picker_test.cpp
    my_space/upload_in_parts_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(my_space_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}"
  "${CMAKE_CURRENT_LIST_DIR}/../vasks" "${CMAKE_CURRENT_LIST_DIR}/../tests/scope")
