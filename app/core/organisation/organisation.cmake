# Organisation, people and money services: programmes and class offerings, institutions, the
# directory, programme administration, the public site, administration, the current space, name
# visibility, avatar pictures, class notices, the timetable, groups, elections and the
# leaderboard, the profile, payments, the wallet, the exchange rate and privacy requests.
# Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_organisation OBJECT
  core/organisation/service_answers.h
  core/organisation/direct_requests.h
  core/organisation/direct_requests.cpp
  core/organisation/spaces/space_service.h
  core/organisation/spaces/space_service.cpp
  core/organisation/spaces/name_visibility_service.h
  core/organisation/spaces/name_visibility_service.cpp
  core/organisation/people/avatar_picture_decoded.h
  core/organisation/people/avatar_picture_decoded.cpp
  core/organisation/people/avatar_picture_service.h
  core/organisation/people/avatar_picture_service.cpp
  core/organisation/people/avatar_image_picker.h
  core/organisation/people/avatar_image_picker.cpp
  core/organisation/institutions/programmes_service.h
  core/organisation/institutions/programmes_service.cpp
  core/organisation/institutions/institutions_service.h
  core/organisation/institutions/institutions_service.cpp
  core/organisation/institutions/directory_service.h
  core/organisation/institutions/directory_service.cpp
  core/organisation/institutions/programmes_admin_service.h
  core/organisation/institutions/programmes_admin_service.cpp
  core/organisation/institutions/marketing_site_models.h
  core/organisation/institutions/marketing_site_models.cpp
  core/organisation/institutions/marketing_site_service.h
  core/organisation/institutions/marketing_site_service.cpp
  core/organisation/admin/admin_people_models.h
  core/organisation/admin/admin_people_models.cpp
  core/organisation/admin/admin_insights_service.h
  core/organisation/admin/admin_insights_service.cpp
  core/organisation/admin/entitlements_admin_service.h
  core/organisation/admin/entitlements_admin_service.cpp
  core/organisation/admin/app_usage_service.h
  core/organisation/admin/app_usage_service.cpp
  core/organisation/spaces/class_notices_service.h
  core/organisation/spaces/class_notices_service.cpp
  core/organisation/timetable/timetable_models.h
  core/organisation/timetable/timetable_models.cpp
  core/organisation/timetable/timetable_service.h
  core/organisation/timetable/timetable_service.cpp
  core/organisation/groups/invite_sharing.h
  core/organisation/groups/invite_sharing.cpp
  core/organisation/groups/groups_service.h
  core/organisation/groups/groups_service.cpp
  core/organisation/groups/elections_service.h
  core/organisation/groups/elections_service.cpp
  core/organisation/groups/leaderboard_service.h
  core/organisation/groups/leaderboard_service.cpp
  core/organisation/people/profile_service.h
  core/organisation/people/profile_service.cpp
  core/organisation/money/payments_service.h
  core/organisation/money/payments_service.cpp
  core/organisation/money/wallet_service.h
  core/organisation/money/wallet_service.cpp
  core/organisation/money/provider_class_service.h
  core/organisation/money/provider_class_service.cpp
  core/organisation/money/fx_service.h
  core/organisation/money/fx_service.cpp
  core/organisation/people/privacy_service.h
  core/organisation/people/privacy_service.cpp
  core/organisation/money/money.h
  core/organisation/money/money.cpp
  core/organisation/institutions/institution_texts.h
  core/organisation/institutions/institution_texts.cpp
  core/organisation/groups/invite_wording.h
  core/organisation/groups/invite_wording.cpp
  core/organisation/institutions/programme_create_form.h
  core/organisation/institutions/programme_create_form.cpp
)
target_link_libraries(qm_core_organisation PUBLIC qm_core_services platform quillmere_api_client quillmere_ui
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Concurrent QCoro6::Core QCoro6::Network)
