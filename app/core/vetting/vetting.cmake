# Study services: the vetting and filing queues of the question bank with the models they read
# (QuestionBankService's queue operations live in core/vetting/question_bank_queues.cpp, so
# the study bank area does not need these models), and the question quality services:
# difficulty, sufficiency and removal requests. Included from app/CMakeLists.txt, so paths are
# relative to app/.
add_library(qm_core_vetting OBJECT
  core/vetting/queue_read_error.h
  core/vetting/vetting_models.h
  core/vetting/vetting_models.cpp
  core/vetting/curation_models.h
  core/vetting/curation_models.cpp
  core/vetting/question_bank_queues.cpp
  core/vetting/question_difficulty_service.h
  core/vetting/question_difficulty_service.cpp
  core/vetting/question_sufficiency_service.h
  core/vetting/question_sufficiency_service.cpp
  core/vetting/question_removal_admin_service.h
  core/vetting/question_removal_admin_service.cpp
  core/vetting/vetting_decision_sender.h
  core/vetting/vetting_decision_sender.cpp
  core/vetting/course_label.h
  core/vetting/course_label.cpp
)
target_include_directories(qm_core_vetting PUBLIC ${CMAKE_SOURCE_DIR})
# The queue operations belong to the study bank's QuestionBankService and send their raw
# requests through the organisation area's direct requests.
target_link_libraries(qm_core_vetting PUBLIC qm_core_study_bank qm_core_organisation qm_core_services platform
  quillmere_api_client Qt6::Core QCoro6::Core)
