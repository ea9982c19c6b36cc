# The app lock's screens: the gate over the application with its lock screen, the PIN page
# "/home/account/app-lock-pin" and the offer to lock again after sign-in. The lock screen's
# controller is built with the lock itself (core/app_lock/app_lock.cmake). Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/app_lock/widgets/keyed_pin_field.h
  features/app_lock/widgets/keyed_pin_field.cpp
  features/app_lock/widgets/lock_layout.h
  features/app_lock/widgets/lock_layout.cpp
  features/app_lock/views/app_lock_screen.h
  features/app_lock/views/app_lock_screen.cpp
  features/app_lock/views/app_lock_gate.h
  features/app_lock/views/app_lock_gate.cpp
  features/app_lock/controllers/app_lock_pin_controller.h
  features/app_lock/controllers/app_lock_pin_controller.cpp
  features/app_lock/controllers/app_lock_offer.h
  features/app_lock/controllers/app_lock_offer.cpp
  features/app_lock/bindings/app_lock_pin_binding.h
  features/app_lock/bindings/app_lock_pin_binding.cpp
  features/app_lock/views/app_lock_pin_view.h
  features/app_lock/views/app_lock_pin_view.cpp
)
