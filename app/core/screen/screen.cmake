# The screen contract: load states and their runs (saved-first loads among them), bindings from
# observables to widgets, the layout builder over the QM kit and the small marks pages share.
# Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_screen OBJECT
  core/screen/load_state.h
  core/screen/load_state.cpp
  core/screen/bind.h
  core/screen/bind.cpp
  core/screen/bind_long_list.h
  core/screen/paged_list.h
  core/screen/paged_list.cpp
  core/screen/retry_state.h
  core/screen/retry_state.cpp
  core/screen/layout.h
  core/screen/layout.cpp
  core/screen/leave_check.h
  core/screen/leave_check.cpp
  core/screen/page_frame.h
  core/screen/page_frame.cpp
  core/screen/screen_page.h
  core/screen/screen_page.cpp
  core/screen/guarded_write.h
  core/screen/guarded_write.cpp
  core/screen/saved_first.h
  core/screen/saved_first.cpp
  core/screen/chevron_view.h
  core/screen/chevron_view.cpp
  core/screen/busy_keys.h
  core/screen/busy_keys.cpp
)
# The app lock's lifecycle service tells a saved-first load when the app resumes.
target_link_libraries(qm_core_screen PUBLIC qm_core_services qm_core_app_lock platform quillmere_ui
  quillmere_api_client Qt6::Widgets QCoro6::Core)
# A coroutine frame that holds a lambda (a fetch passed to a load, say) makes g++ warn that a type
# without linkage is a field of the frame; that is how coroutines work, not an ODR hazard.
target_compile_options(qm_core_screen INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
