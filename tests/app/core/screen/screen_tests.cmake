# The screen contract: load states, bindings, the layout builder and the screen harness with a
# small sample screen.
set(QM_SCREEN_TEST_LIBS qm_screen_harness qm_core_screen qm_core_services platform quillmere_ui quillmere_api_client
  qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core QCoro6::Network)
# A saved-first load hears the app's resumes from the app lock's lifecycle service.
list(APPEND QM_SCREEN_TEST_LIBS qm_core_app_lock qm_core_preferences)
qm_add_test(screen_tests
  SOURCES
    core/screen/load_state_test.cpp
    core/screen/paged_list_test.cpp
    core/screen/saved_first_test.cpp
    core/screen/bind_test.cpp
    core/screen/layout_test.cpp
    core/screen/sample_screen.h
    core/screen/sample_screen.cpp
    core/screen/screen_harness_test.cpp
    core/screen/page_close_test.cpp
    core/screen/screen_guide_test.cpp
    core/screen/guarded_write_test.cpp
    core/screen/screen_page_test.cpp
  LIBS ${QM_SCREEN_TEST_LIBS})
# The guide to adding a screen is checked against the files it quotes.
target_compile_definitions(screen_tests PRIVATE QM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# A page closed while its load waits, under AddressSanitizer: the coroutine frames and the
# controller live in this executable's instrumented code, so any resumption of a destroyed
# frame or use of the freed controller fails the run.
qm_add_test(screen_asan_tests
  SOURCES
    core/screen/sample_screen.h
    core/screen/sample_screen.cpp
    core/screen/page_close_test.cpp
  LIBS ${QM_SCREEN_TEST_LIBS})
target_compile_options(screen_asan_tests PRIVATE -fsanitize=address -fno-omit-frame-pointer)
target_link_options(screen_asan_tests PRIVATE -fsanitize=address)
