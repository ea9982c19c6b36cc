# The administration console: people and their roles, the feature switches, the chat policy's
# versions, the app usage report and AI question generation (approvals, insights, sessions and
# materials). Included from app/CMakeLists.txt, so paths are relative to app/.
# The charts are drawn with Qt Charts, kept behind the console's own chart widgets.
target_link_libraries(qm_app PUBLIC Qt6::Charts)
target_sources(qm_app PRIVATE
  features/admin_console/console_formats.h
  features/admin_console/console_formats.cpp
  features/admin_console/controllers/feature_flags_controller.h
  features/admin_console/controllers/feature_flags_controller.cpp
  features/admin_console/controllers/people_roles_controller.h
  features/admin_console/controllers/people_roles_controller.cpp
  features/admin_console/controllers/user_roles_controller.h
  features/admin_console/controllers/user_roles_controller.cpp
  features/admin_console/views/feature_flags_view.h
  features/admin_console/views/feature_flags_view.cpp
  features/admin_console/views/people_roles_view.h
  features/admin_console/views/people_roles_view.cpp
  features/admin_console/views/user_roles_view.h
  features/admin_console/views/user_roles_view.cpp
  features/admin_console/controllers/app_usage_controller.h
  features/admin_console/controllers/app_usage_controller.cpp
  features/admin_console/controllers/generation_controllers.h
  features/admin_console/controllers/generation_controllers.cpp
  features/admin_console/controllers/chat_policy_admin_controller.h
  features/admin_console/controllers/chat_policy_admin_controller.cpp
  features/admin_console/widgets/usage_bar_chart.h
  features/admin_console/widgets/usage_bar_chart.cpp
  features/admin_console/widgets/trend_line_chart.h
  features/admin_console/widgets/trend_line_chart.cpp
  features/admin_console/views/app_usage_view.h
  features/admin_console/views/app_usage_view.cpp
  features/admin_console/views/generation_views.h
  features/admin_console/views/generation_views.cpp
  features/admin_console/views/chat_policy_admin_view.h
  features/admin_console/views/chat_policy_admin_view.cpp
  features/admin_console/bindings/admin_console_bindings.h
  features/admin_console/bindings/admin_console_bindings.cpp
)
