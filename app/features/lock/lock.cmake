# The fingerprint lock screen "/lock". Included from app/CMakeLists.txt, so paths are relative
# to app/.
target_sources(qm_app PRIVATE
  features/lock/controllers/lock_controller.h
  features/lock/controllers/lock_controller.cpp
  features/lock/bindings/lock_binding.h
  features/lock/bindings/lock_binding.cpp
  features/lock/views/lock_view.h
  features/lock/views/lock_view.cpp
)
