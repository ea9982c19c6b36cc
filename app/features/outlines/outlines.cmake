# The outlines/outlines screens: the library outline editor with its prompts, pick dialogs and
# import dialog. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/outlines/controllers/library_outline_controller.h
  features/outlines/controllers/library_outline_controller.cpp
  features/outlines/widgets/outline_prompts.h
  features/outlines/widgets/outline_prompts.cpp
  features/outlines/views/library_outline_view.h
  features/outlines/views/library_outline_view.cpp
)
