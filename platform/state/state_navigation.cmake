# Service registry and the application's end, controllers, bindings, router with guards, navigator and overlays.
target_sources(platform_state PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/registry.h
  ${CMAKE_CURRENT_LIST_DIR}/registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_end.h
  ${CMAKE_CURRENT_LIST_DIR}/app_end.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding.h
  ${CMAKE_CURRENT_LIST_DIR}/router.h
  ${CMAKE_CURRENT_LIST_DIR}/router.cpp
  ${CMAKE_CURRENT_LIST_DIR}/navigator.h
  ${CMAKE_CURRENT_LIST_DIR}/navigator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overlays.h
  ${CMAKE_CURRENT_LIST_DIR}/overlays.cpp
)
