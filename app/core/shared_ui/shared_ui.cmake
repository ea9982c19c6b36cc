# The pieces of screens that several features use (rows, sheets, pickers, cards and their words).
# Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_shared_ui OBJECT
  core/shared_ui/invite_friends_card.h
  core/shared_ui/invite_friends_card.cpp
  core/shared_ui/library_row_parts.h
  core/shared_ui/library_row_parts.cpp
  core/shared_ui/directory_row_parts.h
  core/shared_ui/directory_row_parts.cpp
  core/shared_ui/family_pages.h
  core/shared_ui/family_pages.cpp
  core/shared_ui/id_picker_sheet.h
  core/shared_ui/id_picker_sheet.cpp
  core/shared_ui/library_course_picker.h
  core/shared_ui/library_course_picker.cpp
  core/shared_ui/update_dialog.h
  core/shared_ui/update_dialog.cpp
  core/shared_ui/manage_fold_tab_strip.h
  core/shared_ui/manage_fold_tab_strip.cpp
  core/shared_ui/console_parts.h
  core/shared_ui/console_parts.cpp
  core/shared_ui/report_reason_sheet.h
  core/shared_ui/report_reason_sheet.cpp
  core/shared_ui/name_report_menu.h
  core/shared_ui/name_report_menu.cpp
  core/shared_ui/account_hub_rows.h
  core/shared_ui/account_hub_rows.cpp
  core/shared_ui/avatar_switch.h
  core/shared_ui/avatar_switch.cpp
  core/shared_ui/avatar_switch_section.h
  core/shared_ui/avatar_switch_section.cpp
  core/shared_ui/avatar_view_sections.h
  core/shared_ui/avatar_view_sections.cpp
  core/shared_ui/chat_inbox_button.h
  core/shared_ui/chat_inbox_button.cpp
  core/shared_ui/chat_text_parts.h
  core/shared_ui/chat_text_parts.cpp
  core/shared_ui/chat_switches.h
  core/shared_ui/chat_switches.cpp
  core/shared_ui/chat_switches_section.h
  core/shared_ui/chat_switches_section.cpp
  core/shared_ui/chat_policy_cards.h
  core/shared_ui/chat_policy_cards.cpp
  core/shared_ui/hierarchy_item_form_sheet.h
  core/shared_ui/hierarchy_item_form_sheet.cpp
  core/shared_ui/tutor_ruling_banner.h
  core/shared_ui/tutor_ruling_banner.cpp
  core/shared_ui/vasker_lines.h
  core/shared_ui/vasker_lines.cpp
  core/shared_ui/vasker_reactions.h
  core/shared_ui/vasker_reactions.cpp
  core/shared_ui/detail_kit.h
  core/shared_ui/detail_kit.cpp
  core/shared_ui/review_session_panel.h
  core/shared_ui/review_session_panel.cpp
  core/shared_ui/review_session_card.h
  core/shared_ui/review_session_card.cpp
  core/shared_ui/study_feed_binding.h
  core/shared_ui/study_feed_binding.cpp
  core/shared_ui/study_feed_controller.h
  core/shared_ui/study_feed_controller.cpp
  core/shared_ui/study_feed_section.h
  core/shared_ui/study_feed_section.cpp
  core/shared_ui/timetable_card_controller.h
  core/shared_ui/timetable_card_controller.cpp
  core/shared_ui/timetable_grid.h
  core/shared_ui/timetable_grid.cpp
  core/shared_ui/timetable_layout.h
  core/shared_ui/timetable_layout.cpp
  core/shared_ui/my_tutoring_controller.h
  core/shared_ui/my_tutoring_controller.cpp
  core/shared_ui/my_tutoring_card.h
  core/shared_ui/my_tutoring_card.cpp
  core/shared_ui/verify_email_card_controller.h
  core/shared_ui/verify_email_card_controller.cpp
  core/shared_ui/verify_email_card.h
  core/shared_ui/verify_email_card.cpp
  core/shared_ui/verify_email_glyph.h
  core/shared_ui/verify_email_glyph.cpp
  core/shared_ui/staff_invites_controller.h
  core/shared_ui/staff_invites_controller.cpp
  core/shared_ui/staff_invite_row.h
  core/shared_ui/staff_invite_row.cpp
  core/shared_ui/invite_link_button.h
  core/shared_ui/invite_link_button.cpp
  core/shared_ui/invite_link_buttons.h
  core/shared_ui/invite_link_buttons.cpp
  core/shared_ui/institution_site_switch.h
  core/shared_ui/institution_site_switch.cpp
  core/shared_ui/institution_site_card.h
  core/shared_ui/institution_site_card.cpp
  core/shared_ui/programmes_entry.h
  core/shared_ui/programmes_entry.cpp
  core/shared_ui/notice_strip.h
  core/shared_ui/notice_strip.cpp
  core/shared_ui/notice_kit.h
  core/shared_ui/notice_kit.cpp
  core/shared_ui/message_person_controller.h
  core/shared_ui/message_person_controller.cpp
  core/shared_ui/discipline_tree.h
  core/shared_ui/sme_ask_dialog.h
  core/shared_ui/sme_ask_dialog.cpp
  core/shared_ui/remove_question_dialog.h
  core/shared_ui/remove_question_dialog.cpp
  core/shared_ui/spaces_parts.h
  core/shared_ui/spaces_parts.cpp
  core/shared_ui/page_text.h
  core/shared_ui/page_text.cpp
  core/shared_ui/queue_item_parts.h
  core/shared_ui/queue_item_parts.cpp
  core/shared_ui/flag_question_sheet.h
  core/shared_ui/flag_question_sheet.cpp
  core/shared_ui/node_attachment_picker.h
  core/shared_ui/node_attachment_picker.cpp
  core/shared_ui/name_policy_switch.h
  core/shared_ui/name_policy_switch.cpp
  core/shared_ui/question_dialog.h
  core/shared_ui/question_dialog.cpp
  core/shared_ui/class_member_removal.h
  core/shared_ui/class_member_removal.cpp
  core/shared_ui/remove_from_class_dialog.h
  core/shared_ui/remove_from_class_dialog.cpp
  core/shared_ui/page_cards.h
  core/shared_ui/page_cards.cpp
)
# A developer's build compiles these on their own, so an edit to one recompiles only it; CI
# (QM_UNITY_SINGLE_FILES) puts them in the unity units, so their file-local names are named for
# their area and unique in the library.
if(NOT QM_UNITY_SINGLE_FILES)
  set_source_files_properties(
    core/shared_ui/id_picker_sheet.cpp
    core/shared_ui/library_course_picker.cpp
    TARGET_DIRECTORY qm_core_shared_ui
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
target_include_directories(qm_core_shared_ui PUBLIC ${CMAKE_SOURCE_DIR} "${CMAKE_BINARY_DIR}/generated")
# The areas its pieces read; the window-wide widgets (app/core/widgets/) are in the application
# library itself.
target_link_libraries(qm_core_shared_ui PUBLIC qm_core_screen qm_core_navigation qm_core_app_lock
  qm_core_preferences qm_core_deep_links qm_core_updater qm_core_chat qm_core_markdown qm_core_organisation
  qm_core_study_bank qm_core_test_review qm_core_library_admin qm_core_content qm_core_attempts
  qm_core_services platform quillmere_ui quillmere_api_client Qt6::Widgets QCoro6::Core)
