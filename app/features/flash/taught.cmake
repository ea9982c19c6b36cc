# The taught topics page and its controller, and the topic test review. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/flash/taught/taught_texts.h
  features/flash/taught/taught_texts.cpp
  features/flash/taught/topic_test_review_text.h
  features/flash/taught/topic_test_review_text.cpp
  features/flash/taught/bindings/flash_taught_binding.h
  features/flash/taught/bindings/flash_taught_binding.cpp
  features/flash/taught/bindings/topic_test_review_binding.h
  features/flash/taught/bindings/topic_test_review_binding.cpp
  features/flash/taught/controllers/flash_taught_controller.h
  features/flash/taught/controllers/flash_taught_controller.cpp
  features/flash/taught/controllers/topic_test_review_controller.h
  features/flash/taught/controllers/topic_test_review_controller.cpp
  features/flash/taught/views/flash_taught_view.h
  features/flash/taught/views/flash_taught_view.cpp
  features/flash/taught/views/topic_test_review_view.h
  features/flash/taught/views/topic_test_review_view.cpp
  features/flash/taught/widgets/taught_widgets.h
  features/flash/taught/widgets/taught_widgets.cpp
)
