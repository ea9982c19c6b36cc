# Guided study and the question bank: request shapes against the fake service, the answers read
# as none or failing, and the signed figure addresses' reuse on the fake clock.
qm_add_test(study_bank_tests
  SOURCES
    core/study_bank/guided_study_service_test.cpp
    core/study_bank/question_bank_service_test.cpp
    core/study_bank/study_bank_demo_test.cpp
    core/study_bank/generation_test.cpp
    core/study_bank/exam_format_service_test.cpp
  LIBS qm_core_study_bank qm_core_organisation qm_core_services platform quillmere_api_client quillmere_ui
       qm_fake_service Qt6::Network Qt6::Concurrent
       QCoro6::Network)
target_include_directories(study_bank_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/core/http"
                           "${CMAKE_CURRENT_SOURCE_DIR}/core/organisation")
