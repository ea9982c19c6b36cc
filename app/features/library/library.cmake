# The library/library screens: the Library with its discipline tree, search, staff controls and
# asking dialog.
# Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/library/controllers/library_controller.h
  features/library/controllers/library_controller.cpp
  features/library/views/library_view.h
  features/library/views/library_view.cpp
  features/library/bindings/library_binding.h
  features/library/bindings/library_binding.cpp
)
