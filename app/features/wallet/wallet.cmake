# The wallet/wallet screens: the credits wallet ("/home/wallet") with its balance and top-ups.
# Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/wallet/controllers/wallet_controller.h
  features/wallet/controllers/wallet_controller.cpp
  features/wallet/bindings/wallet_binding.h
  features/wallet/bindings/wallet_binding.cpp
  features/wallet/views/wallet_view.h
  features/wallet/views/wallet_view.cpp
)
