# The privacy/privacy screens: the privacy page with data exports and the erasure of the account.
# Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/privacy/controllers/privacy_controller.h
  features/privacy/controllers/privacy_controller.cpp
  features/privacy/controllers/privacy_notice.cpp
  features/privacy/bindings/privacy_binding.h
  features/privacy/bindings/privacy_binding.cpp
  features/privacy/views/privacy_view.h
  features/privacy/views/privacy_view.cpp
)
