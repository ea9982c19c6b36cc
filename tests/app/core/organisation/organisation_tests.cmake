# The organisation, people and money services: request shapes against the fake service, answer
# decoding, the per-user memory cleared at sign-out, the avatar picture files and the crop worker.
qm_add_test(organisation_tests
  SOURCES
    core/organisation/class_offerings_services_test.cpp
    core/organisation/administration_services_test.cpp
    core/organisation/space_service_test.cpp
    core/organisation/name_visibility_service_test.cpp
    core/organisation/avatar_picture_service_test.cpp
    core/organisation/notices_timetable_groups_test.cpp
    core/organisation/money_services_test.cpp
    core/organisation/provider_class_service_test.cpp
    core/organisation/demo_reads_test.cpp
  LIBS qm_core_organisation qm_core_services platform quillmere_api_client quillmere_ui qm_fake_service
       Qt6::Network Qt6::Concurrent QCoro6::Network)
target_include_directories(organisation_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http"
                           "${CMAKE_CURRENT_SOURCE_DIR}/core/organisation")
