# The account/account screens: the account and security hub, the profile page, name visibility
# and the name-report pieces. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/account/controllers/account_hub_controller.h
  features/account/controllers/account_hub_controller.cpp
  features/account/bindings/account_hub_binding.h
  features/account/bindings/account_hub_binding.cpp
  features/account/views/account_hub_view.h
  features/account/views/account_hub_view.cpp
  features/account/controllers/profile_controller.h
  features/account/controllers/profile_controller.cpp
  features/account/bindings/profile_binding.h
  features/account/bindings/profile_binding.cpp
  features/account/views/profile_view.h
  features/account/views/profile_view.cpp
  features/account/controllers/name_visibility_controller.h
  features/account/controllers/name_visibility_controller.cpp
  features/account/bindings/name_visibility_binding.h
  features/account/bindings/name_visibility_binding.cpp
  features/account/views/name_visibility_view.h
  features/account/views/name_visibility_view.cpp
)
