# The library_admin/library_admin screens: the staff's library tree, a library's curators, a
# class's content access and the discipline pages. Included from app/CMakeLists.txt, so paths are
# relative to app/.
target_sources(qm_app PRIVATE
  features/library_admin/controllers/library_admin_list_controller.h
  features/library_admin/controllers/library_admin_list_controller.cpp
  features/library_admin/views/library_admin_list_view.h
  features/library_admin/views/library_admin_list_view.cpp
  features/library_admin/controllers/library_curators_controller.h
  features/library_admin/controllers/library_curators_controller.cpp
  features/library_admin/views/library_curators_view.h
  features/library_admin/views/library_curators_view.cpp
  features/library_admin/controllers/entitlements_admin_controller.h
  features/library_admin/controllers/entitlements_admin_controller.cpp
  features/library_admin/views/entitlements_admin_view.h
  features/library_admin/views/entitlements_admin_view.cpp
  features/library_admin/controllers/discipline_admin_controller.h
  features/library_admin/controllers/discipline_admin_controller.cpp
  features/library_admin/views/discipline_admin_view.h
  features/library_admin/views/discipline_admin_view.cpp
  features/library_admin/bindings/library_admin_bindings.h
  features/library_admin/bindings/library_admin_bindings.cpp
  features/library_admin/views/library_admin_parts.h
  features/library_admin/views/library_admin_parts.cpp
)
