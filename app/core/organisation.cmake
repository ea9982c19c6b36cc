# Organisation, people and money services: programmes and class offerings, institutions, the
# directory, programme administration, the public site, administration, the current space, name
# visibility, avatar pictures, class notices, the timetable, groups, elections and the
# leaderboard, the profile, payments, the wallet, the exchange rate and privacy requests.
# Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_organisation OBJECT
  core/services/service_answers.h
  core/services/direct_requests.h
  core/services/direct_requests.cpp
  core/services/space_service.h
  core/services/space_service.cpp
  core/services/name_visibility_service.h
  core/services/name_visibility_service.cpp
  core/services/avatar_picture_decoded.h
  core/services/avatar_picture_decoded.cpp
  core/services/avatar_picture_service.h
  core/services/avatar_picture_service.cpp
  core/services/avatar_image_picker.h
  core/services/avatar_image_picker.cpp
  core/services/programmes_service.h
  core/services/programmes_service.cpp
  core/services/institutions_service.h
  core/services/institutions_service.cpp
  core/services/directory_service.h
  core/services/directory_service.cpp
  core/services/programmes_admin_service.h
  core/services/programmes_admin_service.cpp
  core/services/marketing_site_models.h
  core/services/marketing_site_models.cpp
  core/services/marketing_site_service.h
  core/services/marketing_site_service.cpp
  core/services/admin_people_models.h
  core/services/admin_people_models.cpp
  core/services/admin_insights_service.h
  core/services/admin_insights_service.cpp
  core/services/entitlements_admin_service.h
  core/services/entitlements_admin_service.cpp
  core/services/app_usage_service.h
  core/services/app_usage_service.cpp
  core/services/class_notices_service.h
  core/services/class_notices_service.cpp
  core/services/timetable_models.h
  core/services/timetable_models.cpp
  core/services/timetable_service.h
  core/services/timetable_service.cpp
  core/services/groups_service.h
  core/services/groups_service.cpp
  core/services/elections_service.h
  core/services/elections_service.cpp
  core/services/leaderboard_service.h
  core/services/leaderboard_service.cpp
  core/services/profile_service.h
  core/services/profile_service.cpp
  core/services/payments_service.h
  core/services/payments_service.cpp
  core/services/wallet_service.h
  core/services/wallet_service.cpp
  core/services/fx_service.h
  core/services/fx_service.cpp
  core/services/privacy_service.h
  core/services/privacy_service.cpp
  core/services/money.h
  core/services/money.cpp
)
target_link_libraries(qm_core_organisation PUBLIC qm_core_services platform quillmere_api_client quillmere_ui
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Concurrent QCoro6::Core QCoro6::Network)
