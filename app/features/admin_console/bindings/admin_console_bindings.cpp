#include "app/features/admin_console/bindings/admin_console_bindings.h"

#include "app/features/admin_console/controllers/app_usage_controller.h"
#include "app/features/admin_console/controllers/chat_policy_admin_controller.h"
#include "app/features/admin_console/controllers/feature_flags_controller.h"
#include "app/features/admin_console/controllers/generation_controllers.h"
#include "app/features/admin_console/controllers/people_roles_controller.h"
#include "app/features/admin_console/controllers/user_roles_controller.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QVariantMap>

namespace qm {

namespace {

// A text argument of the route's map (or the whole argument when it is a text and `whole`).
QString consoleArgument(const QVariant& arguments, const char* key)
{
    if (arguments.typeId() != QMetaType::QVariantMap) return {};
    const QVariant value = arguments.toMap().value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

void FeatureFlagsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<FeatureFlagsController>([registry, navigator] {
        return std::make_shared<FeatureFlagsController>(
            FeatureFlagsController::Deps::fromRegistry(registry, navigator));
    });
}

void PeopleRolesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<PeopleRolesController>([registry, navigator, clock] {
        return std::make_shared<PeopleRolesController>(
            PeopleRolesController::Deps::fromRegistry(registry, navigator, clock));
    });
}

void UserRolesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    UserRolesController::Inputs inputs;
    inputs.userId = route.param(QStringLiteral("userId"));
    if (route.arguments.typeId() == QMetaType::QString) {
        inputs.displayName = route.arguments.toString();
    } else {
        inputs.displayName = consoleArgument(route.arguments, "displayName");
        inputs.groupId = consoleArgument(route.arguments, "groupId");
        inputs.groupName = consoleArgument(route.arguments, "groupName");
    }
    registry->lazyPut<UserRolesController>([registry, inputs] {
        return std::make_shared<UserRolesController>(inputs,
                                                     UserRolesController::Deps::fromRegistry(registry));
    });
}

void AppUsageBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<AppUsageController>([registry, navigator, clock] {
        return std::make_shared<AppUsageController>(
            AppUsageController::Deps::fromRegistry(registry, navigator, clock));
    });
}

void GenerationApprovalBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<GenerationApprovalController>([registry] {
        return std::make_shared<GenerationApprovalController>(
            GenerationApprovalController::Deps::fromRegistry(registry));
    });
}

void GenerationInsightsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<GenerationInsightsController>([registry] {
        return std::make_shared<GenerationInsightsController>(
            GenerationInsightsController::Deps::fromRegistry(registry));
    });
}

void GenerationSessionsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<GenerationSessionsController>([registry] {
        return std::make_shared<GenerationSessionsController>(
            GenerationSessionsController::Deps::fromRegistry(registry));
    });
}

void GenerationMaterialsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<GenerationMaterialsController>([registry] {
        return std::make_shared<GenerationMaterialsController>(
            GenerationMaterialsController::Deps::fromRegistry(registry));
    });
}

void ChatPolicyAdminBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<ChatPolicyAdminController>([registry] {
        return std::make_shared<ChatPolicyAdminController>(
            ChatPolicyAdminController::Deps::fromRegistry(registry));
    });
}

} // namespace qm
