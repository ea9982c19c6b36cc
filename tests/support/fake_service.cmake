# The fake Quillmere service: a library for tests, the `fake_service` program for ./dev run.
add_library(qm_fake_service STATIC
  "${CMAKE_CURRENT_LIST_DIR}/fake_service.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_data.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_navigation.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_preferences.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_updater.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_notifications.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_notices.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_glance.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_chat.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_chat_rooms.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_chat_moderation.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_chat_state.h"
  "${CMAKE_CURRENT_LIST_DIR}/demo_time.h"
  "${CMAKE_CURRENT_LIST_DIR}/demo_learning.h"
  "${CMAKE_CURRENT_LIST_DIR}/demo_learning.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_figures.h"
  "${CMAKE_CURRENT_LIST_DIR}/demo_figures.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_pictures.h"
  "${CMAKE_CURRENT_LIST_DIR}/demo_pictures.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_organisation.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_institutions.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_institutions_invites.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_institutions_disciplines.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_institutions_candidates.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_institutions_tutors.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_account.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_profile.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_avatars.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_attempts.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_tests.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_flash.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_flash_topics.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_flash_taught.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_study_bank.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_library_admin.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_vetting.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_uploads.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_content.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_test_detail.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_review.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_test_creation.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_results.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_wallet.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_spaces.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_class_members.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_disputes_progress.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_library_tutoring.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_admin_console.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_groups.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_my_space.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_study.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_question_bank.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_vetting_queue.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_curation.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_library_access.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_exam_formats.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_sufficiency.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_vetting_courses.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_outline_review.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_programme_admin.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/demo_programme_queues.cpp")
target_include_directories(qm_fake_service PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
# Qt6::Gui for the pictures the demo draws (QImage, QPainter).
target_link_libraries(qm_fake_service PUBLIC PkgConfig::HTTPLIB Qt6::Core Qt6::Gui)

add_executable(fake_service "${CMAKE_CURRENT_LIST_DIR}/fake_service_main.cpp")
target_link_libraries(fake_service PRIVATE qm_fake_service)
set_target_properties(fake_service PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${QM_OUTPUT_DIR}")

qm_add_test(fake_service_tests
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/fake_service_test.cpp" "${CMAKE_CURRENT_LIST_DIR}/demo_chat_test.cpp"
          "${CMAKE_CURRENT_LIST_DIR}/demo_facts_test.cpp"
  LIBS qm_fake_service Qt6::Network)
target_compile_definitions(fake_service_tests PRIVATE QM_FAKE_SERVICE_PROGRAM="$<TARGET_FILE:fake_service>")
add_dependencies(fake_service_tests fake_service)
