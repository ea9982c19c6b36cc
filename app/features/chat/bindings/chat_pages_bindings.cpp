#include "app/features/chat/bindings/chat_pages_bindings.h"

#include "app/core/chat/chat_engine.h"
#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/chat/chat_storage_service.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/features/chat/controllers/chat_moderation_controller.h"
#include "app/features/chat/controllers/chat_policy_controller.h"
#include "app/features/chat/controllers/chat_search_controller.h"
#include "app/features/chat/controllers/chat_storage_controller.h"
#include "app/features/chat/controllers/profile_reports_controller.h"
#include "platform/state/router.h"

#include <QVariantMap>

namespace qm {

namespace {

QVariantMap argumentMap(const RouteContext& route)
{
    return route.arguments.typeId() == QMetaType::QVariantMap ? route.arguments.toMap() : QVariantMap();
}

std::optional<QString> textArgument(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

} // namespace

void ChatSearchBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QVariantMap arguments = argumentMap(route);
    ChatSearchController::Deps deps;
    deps.channelId = textArgument(arguments, QStringLiteral("channelId"));
    deps.title = textArgument(arguments, QStringLiteral("title"));
    deps.navigator = route.navigator;
    deps.clock = &route.clock();
    registry->lazyPut<ChatSearchController>([registry, deps] {
        ChatSearchController::Deps made = deps;
        made.engine = registry->find<ChatEngine>();
        return std::make_shared<ChatSearchController>(std::move(made));
    });
}

void ChatModerationBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<ChatModerationController>(
        [registry] { return std::make_shared<ChatModerationController>(registry->find<ChatEngine>()); });
    if (!nameVisibilityEnabled(registry) || !registry->isRegistered<NameVisibilityService>()) return;
    const std::optional<QString> tab = textArgument(argumentMap(route), QStringLiteral("tab"));
    registry->lazyPut<ProfileReportsController>([registry, tab] {
        return std::make_shared<ProfileReportsController>(
            registry->findOrNull<ChatEngine>(), registry->find<NameVisibilityService>(), tab,
            [registry] { return avatarPicturesEnabled(registry); });
    });
}

void ChatStorageBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<ChatStorageController>([registry] {
        return std::make_shared<ChatStorageController>(registry->find<ChatStorageService>(),
                                                       registry->findOrNull<ChatEngine>());
    });
}

void ChatPolicyBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<ChatPolicyController>([registry, route] {
        return std::make_shared<ChatPolicyController>(route, registry->find<ChatPolicyKeeper>());
    });
}

} // namespace qm
