# The topic states page, custom Flash and the flash picker. Included from app/CMakeLists.txt,
# so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/flash/topics/flash_choice_widgets.h
  features/flash/topics/flash_choice_widgets.cpp
  features/flash/topics/flash_topic_pages.h
  features/flash/topics/flash_topics_binding.h
  features/flash/topics/flash_topics_binding.cpp
  features/flash/topics/flash_topics_controller.h
  features/flash/topics/flash_topics_controller.cpp
  features/flash/topics/flash_topics_view.h
  features/flash/topics/flash_topics_view.cpp
  features/flash/topics/custom_flash_controller.h
  features/flash/topics/custom_flash_controller.cpp
  features/flash/topics/custom_flash_view.h
  features/flash/topics/custom_flash_view.cpp
  features/flash/topics/flash_picker_controller.h
  features/flash/topics/flash_picker_controller.cpp
  features/flash/topics/flash_picker_view.h
  features/flash/topics/flash_picker_view.cpp
)
