#include "app/features/chat/list/chat_list_binding.h"

#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/features/chat/list/chat_list_controller.h"
#include "platform/state/router.h"

namespace qm {

void ChatListBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<ChatListController>([registry, navigator] {
        ChatListController::Deps deps;
        deps.engine = registry->find<ChatEngine>();
        if (nameVisibilityEnabled(registry)) deps.names = registry->findOrNull<NameVisibilityService>();
        deps.navigator = navigator;
        return std::make_shared<ChatListController>(std::move(deps));
    });
}

} // namespace qm
