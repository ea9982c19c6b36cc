# The pieces of screens that several features use (rows, sheets, pickers, cards and their words).
# Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_shared_ui OBJECT
  core/shared_ui/library_row_parts.h
  core/shared_ui/library_row_parts.cpp
  core/shared_ui/directory_row_parts.h
  core/shared_ui/directory_row_parts.cpp
  core/shared_ui/id_picker_sheet.h
  core/shared_ui/id_picker_sheet.cpp
  core/shared_ui/library_course_picker.h
  core/shared_ui/library_course_picker.cpp
  core/shared_ui/update_dialog.h
  core/shared_ui/update_dialog.cpp
  core/shared_ui/manage_fold_tab_strip.h
  core/shared_ui/manage_fold_tab_strip.cpp
)
# The id pickers' file-local styles carry plain names: they stay out of the unity units.
set_source_files_properties(
  core/shared_ui/id_picker_sheet.cpp
  core/shared_ui/library_course_picker.cpp
  TARGET_DIRECTORY qm_core_shared_ui
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_include_directories(qm_core_shared_ui PUBLIC ${CMAKE_SOURCE_DIR} "${CMAKE_BINARY_DIR}/generated")
# The areas its pieces read.
target_link_libraries(qm_core_shared_ui PUBLIC qm_core_screen qm_core_navigation qm_core_library_admin qm_core_updater qm_core_services
  platform quillmere_ui quillmere_api_client Qt6::Widgets QCoro6::Core)
