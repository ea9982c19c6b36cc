# The auth/sign_in screens. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/auth/bindings/auth_binding.cpp
  features/auth/bindings/auth_binding.h
  features/auth/controllers/auth_controller.cpp
  features/auth/controllers/auth_controller.h
  features/auth/controllers/sign_in_app_lock_offer.h
  features/auth/views/auth_message_banner.cpp
  features/auth/views/auth_message_banner.h
  features/auth/views/auth_page.cpp
  features/auth/views/auth_page.h
  features/auth/views/login_view.cpp
  features/auth/views/login_view.h
  features/auth/views/register_view.cpp
  features/auth/views/register_view.h
)
