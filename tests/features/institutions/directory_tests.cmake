# Tests of the institutions/directory screens and the shared wording: the institution search and
# the directory's node page through the screen harness against the demo directory.
qm_add_test(institutions_directory_tests
  SOURCES institutions/directory_screens_test.cpp institutions/institution_texts_test.cpp
    institutions/institution_pages_test.cpp institutions/programme_page_test.cpp
    institutions/class_tutors_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(institutions_directory_tests PRIVATE "${CMAKE_BINARY_DIR}/generated")
