#include "app/features/chat/bindings/chat_binding.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/cache/network_status_service.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/features/chat/chat_arguments.h"
#include "app/features/chat/controllers/chat_controller.h"
#include "platform/state/router.h"

namespace qm {

void ChatBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QVariantMap args = route.arguments.toMap();
    ChatController::Deps deps;
    deps.channelId = route.param(QStringLiteral("channelId"));
    if (args.contains(QStringLiteral("title"))) deps.title = args.value(QStringLiteral("title")).toString();
    if (const QVariant a = args.value(QStringLiteral("avatar")); a.canConvert<qm::api::AvatarDto>())
        deps.avatar = a.value<qm::api::AvatarDto>();
    if (args.contains(QStringLiteral("jumpTo")))
        deps.jumpTo = args.value(QStringLiteral("jumpTo")).toString();
    deps.navigator = route.navigator;
    registry->lazyPut<ChatController>(
        [registry, deps]() mutable {
            deps.engine = registry->find<ChatEngine>();
            deps.pictures = registry->findOrNull<ChatAttachmentService>();
            if (nameVisibilityEnabled(registry)) deps.names = registry->findOrNull<NameVisibilityService>();
            deps.network = registry->findOrNull<NetworkStatusService>();
            deps.lifecycle = registry->findOrNull<AppLifecycleService>();
            deps.pollsOn = chatPollsEnabled(registry);
            deps.searchOn = chatSearchEnabled(registry);
            deps.editOn = chatEditEnabled(registry);
            deps.pastePicturesOn = chatPastePicturesEnabled(registry);
            deps.readReceiptsSettingOn = chatReadReceiptsSettingEnabled(registry);
            deps.controlOn = chatControlEnabled(registry);
            deps.avatarsOn = avatarsEnabled(registry);
            return std::make_shared<ChatController>(std::move(deps));
        },
        deps.channelId);
}

} // namespace qm
