# The app lock: PIN hashing and the lock record, the lock service, biometric unlock, the
# platform's local check, the application life cycle and the lock screen's controller.
# Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_app_lock OBJECT
  core/app_lock/app_lifecycle_service.h
  core/app_lock/app_lifecycle_service.cpp
  core/app_lock/app_lock_record.h
  core/app_lock/app_lock_record.cpp
  core/app_lock/pin_hasher.h
  core/app_lock/pin_hasher.cpp
  core/app_lock/biometric_service.h
  core/app_lock/biometric_service.cpp
  core/app_lock/biometric_preference_service.h
  core/app_lock/biometric_preference_service.cpp
  core/app_lock/app_lock_service.h
  core/app_lock/app_lock_service.cpp
  core/platform/local_auth.h
  core/platform/local_auth.cpp
  core/platform/local_auth_functions.h
  core/platform/local_auth_table.h
  core/platform/local_auth_table.cpp
  # The lock screen's controller: a permanent service that start-up registers, so it lives and is
  # built with the lock rather than with the screens.
  core/app_lock/pin_entry.h
  core/app_lock/app_lock_controller.h
  core/app_lock/app_lock_controller.cpp
)
# Windows Hello: thin C++/WinRT calls behind the function table (Windows builds only).
if(WIN32)
  target_sources(qm_core_app_lock PRIVATE
    core/platform/win/windows_hello_local_auth.h
    core/platform/win/windows_hello_local_auth.cpp)
  target_link_libraries(qm_core_app_lock PUBLIC WindowsApp)
endif()
target_include_directories(qm_core_app_lock PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_app_lock PUBLIC qm_core_services platform Qt6::Core Qt6::Gui Qt6::Widgets
  Qt6::Concurrent QCoro6::Core)
# The switch "app_lock" is read from the feature-flag service of the preferences area.
target_link_libraries(qm_core_app_lock PUBLIC qm_core_preferences)
