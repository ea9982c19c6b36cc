#pragma once
// The bindings of the administration console:
//   "/home/admin/features"                 FeatureFlagsController
//   "/home/admin/people"                   PeopleRolesController
//   "/home/admin/users/:userId/roles"      UserRolesController (arguments: the display name, or a
//                                          map of "displayName", "groupId", "groupName")
//   "/home/admin/app-usage"                AppUsageController
//   "/home/admin/generation-approvals"     GenerationApprovalController
//   "/home/admin/generation-insights"      GenerationInsightsController
//   ".../generation-insights/sessions"     GenerationSessionsController
//   ".../generation-insights/materials"    GenerationMaterialsController
//   "/home/admin/chat-policy"              ChatPolicyAdminController
#include "platform/state/binding.h"

namespace qm {

#define QM_CONSOLE_BINDING(Name)                                                                             \
    class Name : public Binding                                                                              \
    {                                                                                                        \
    public:                                                                                                  \
        void dependencies(const RouteContext& route) override;                                               \
    };

QM_CONSOLE_BINDING(FeatureFlagsBinding)
QM_CONSOLE_BINDING(PeopleRolesBinding)
QM_CONSOLE_BINDING(UserRolesBinding)
QM_CONSOLE_BINDING(AppUsageBinding)
QM_CONSOLE_BINDING(GenerationApprovalBinding)
QM_CONSOLE_BINDING(GenerationInsightsBinding)
QM_CONSOLE_BINDING(GenerationSessionsBinding)
QM_CONSOLE_BINDING(GenerationMaterialsBinding)
QM_CONSOLE_BINDING(ChatPolicyAdminBinding)

#undef QM_CONSOLE_BINDING

} // namespace qm
