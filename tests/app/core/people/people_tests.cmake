# The person avatar and name over the avatar picture service and the feature switches.
qm_add_test(people_tests
  SOURCES
    core/people/person_widgets_test.cpp
    core/people/person_shots_test.cpp
  LIBS qm_core_people qm_core_organisation qm_core_preferences qm_core_services platform quillmere_api_client quillmere_ui)
# The shots use the design system's shot helpers.
target_include_directories(people_tests PRIVATE "${CMAKE_SOURCE_DIR}/tests/ui")
target_compile_definitions(people_tests PRIVATE QM_BUILD_SHOTS_DIR="${CMAKE_BINARY_DIR}/shots")
