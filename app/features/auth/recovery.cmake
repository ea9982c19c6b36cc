# The auth/recovery screens: e-mail verification (the code page, the link page, the nudge page
# and the home feed's card) and the password reset pages. Included from app/CMakeLists.txt, so
# paths are relative to app/. The link and nudge pages are views of the shared AuthController
# (auth/sign_in); their message cards and page frame are its AuthMessageBanner and AuthPage.
target_sources(qm_app PRIVATE
  features/auth/controllers/email_code.h
  features/auth/controllers/email_code.cpp
  features/auth/controllers/verify_code_controller.h
  features/auth/controllers/verify_code_controller.cpp
  features/auth/controllers/forgot_password_controller.h
  features/auth/controllers/forgot_password_controller.cpp
  features/auth/controllers/reset_password_controller.h
  features/auth/controllers/reset_password_controller.cpp
  features/auth/bindings/verify_code_binding.h
  features/auth/bindings/verify_code_binding.cpp
  features/auth/bindings/forgot_password_binding.h
  features/auth/bindings/forgot_password_binding.cpp
  features/auth/bindings/reset_password_binding.h
  features/auth/bindings/reset_password_binding.cpp
  features/auth/views/email_code_page.h
  features/auth/views/email_code_page.cpp
  features/auth/views/verify_code_view.h
  features/auth/views/verify_code_view.cpp
  features/auth/views/verify_email_landing_view.h
  features/auth/views/verify_email_landing_view.cpp
  features/auth/views/verify_email_nudge_view.h
  features/auth/views/verify_email_nudge_view.cpp
  features/auth/views/forgot_password_view.h
  features/auth/views/forgot_password_view.cpp
  features/auth/views/reset_password_view.h
  features/auth/views/reset_password_view.cpp
)
