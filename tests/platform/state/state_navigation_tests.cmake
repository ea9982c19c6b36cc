# Service registry, router and guards, navigator, overlays.
qm_add_test(platform_state_navigation_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/registry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app_end_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/router_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/leave_check_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/overlays_test.cpp
  LIBS platform)
