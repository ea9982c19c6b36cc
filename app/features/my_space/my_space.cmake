# The my_space/my_space screens: the four My Space levels with the item form and the question
# generation sheet, the resource list of a node, and the reading switches. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/my_space/material_viewer_flag.h
  features/my_space/material_viewer_flag.cpp
  features/my_space/controllers/hierarchy_controllers.h
  features/my_space/controllers/hierarchy_controllers.cpp
  features/my_space/bindings/hierarchy_bindings.h
  features/my_space/bindings/hierarchy_bindings.cpp
  features/my_space/widgets/hierarchy_item_form.h
  features/my_space/widgets/hierarchy_item_form.cpp
  features/my_space/widgets/generate_questions_sheet.h
  features/my_space/widgets/generate_questions_sheet.cpp
  features/my_space/views/hierarchy_views.h
  features/my_space/views/hierarchy_views.cpp
  features/my_space/resources/resource_list_controller.h
  features/my_space/resources/resource_list_controller.cpp
  features/my_space/resources/resource_list_view.h
  features/my_space/resources/resource_list_view.cpp
  features/my_space/viewer/material_viewer_controller.h
  features/my_space/viewer/material_viewer_controller.cpp
  features/my_space/viewer/material_viewer_view.h
  features/my_space/viewer/material_viewer_view.cpp
  features/my_space/upload/resource_upload_controller.h
  features/my_space/upload/resource_upload_controller.cpp
  features/my_space/upload/resource_upload_sheet.h
  features/my_space/upload/resource_upload_sheet.cpp
)
