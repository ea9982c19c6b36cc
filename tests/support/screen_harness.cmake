# The screen harness: real screens in a real window against the fake service. It links no copy
# of the platform or design-system libraries: a test links the ones it uses (the object
# libraries with `platform` and `quillmere_ui`, or the application library), after this one.
add_library(qm_screen_harness STATIC
  "${CMAKE_CURRENT_LIST_DIR}/layout_watch.h"
  "${CMAKE_CURRENT_LIST_DIR}/layout_watch.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/screen_harness.h"
  "${CMAKE_CURRENT_LIST_DIR}/shots_setting.h"
  "${CMAKE_CURRENT_LIST_DIR}/screen_harness.cpp")
target_include_directories(qm_screen_harness PUBLIC
  "${CMAKE_CURRENT_LIST_DIR}"
  "${CMAKE_SOURCE_DIR}"
  $<TARGET_PROPERTY:quillmere_ui,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(qm_screen_harness PUBLIC qm_fake_service Qt6::Widgets Qt6::Test QCoro6::Core)
target_compile_features(qm_screen_harness PUBLIC cxx_std_20)
