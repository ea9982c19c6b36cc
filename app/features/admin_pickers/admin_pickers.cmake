# The admin id pickers shared by the vetting queue and the administration screens: the fixed-list
# and search pickers and the library course picker. Included from app/CMakeLists.txt, so paths are
# relative to app/.
target_sources(qm_app PRIVATE
  features/admin_pickers/id_picker_sheet.h
  features/admin_pickers/id_picker_sheet.cpp
  features/admin_pickers/library_course_picker.h
  features/admin_pickers/library_course_picker.cpp
)
set_source_files_properties(
  features/admin_pickers/id_picker_sheet.cpp
  features/admin_pickers/library_course_picker.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
