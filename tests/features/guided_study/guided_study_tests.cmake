# Guided study: its wordings and rules (dates, days left, lock reasons, gate remarks, the
# capstone sentence) and its pages over the demo service (the study feed, the plan's page).
qm_add_test(guided_study_tests
  SOURCES
    guided_study/guided_study_words_test.cpp
    guided_study/guided_study_screens_test.cpp
  LIBS qm_screen_harness qm_app qm_fake_service Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    QCoro6::Network)
target_include_directories(guided_study_tests PRIVATE "${CMAKE_BINARY_DIR}/generated"
  "${CMAKE_CURRENT_SOURCE_DIR}/guided_study")
