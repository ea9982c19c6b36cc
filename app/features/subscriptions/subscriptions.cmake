# The subscriptions/subscriptions screens: the subscription page ("/home/subscriptions") with the
# AI usage card. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/subscriptions/controllers/subscriptions_controller.h
  features/subscriptions/controllers/subscriptions_controller.cpp
  features/subscriptions/bindings/subscriptions_binding.h
  features/subscriptions/bindings/subscriptions_binding.cpp
  features/subscriptions/views/subscriptions_view.h
  features/subscriptions/views/subscriptions_view.cpp
)
