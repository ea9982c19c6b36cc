# Study services: guided study plans and the question bank (questions, passages, fixes,
# promotions, signed figure addresses, generation and its app-wide tracker) and exam formats. Included from app/CMakeLists.txt, so paths are relative
# to app/.
add_library(qm_core_study_bank OBJECT
  core/study_bank/guided_study_service.h
  core/study_bank/guided_study_service.cpp
  core/study_bank/question_bank_service.h
  core/study_bank/question_bank_service.cpp
  core/study_bank/bank_status_poll.h
  core/study_bank/bank_status_poll.cpp
  core/study_bank/generation_tracker_service.h
  core/study_bank/generation_tracker_service.cpp
  core/study_bank/exam_format_service.h
  core/study_bank/exam_format_service.cpp
  core/study_bank/exam_paper_label.h
  core/study_bank/exam_paper_label.cpp
  core/study_bank/guided_study_words.h
  core/study_bank/guided_study_words.cpp
)
target_include_directories(qm_core_study_bank PUBLIC ${CMAKE_SOURCE_DIR})
# The raw requests of the generation calls are the organisation area's direct requests.
target_link_libraries(qm_core_study_bank PUBLIC qm_core_organisation qm_core_services platform quillmere_api_client
  Qt6::Core QCoro6::Core)
