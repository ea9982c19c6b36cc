#include "app/features/account/bindings/avatar_builder_binding.h"

#include "app/core/preferences/feature_switches.h"
#include "app/features/account/controllers/avatar_builder_controller.h"

namespace qm {

void AvatarBuilderBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    const bool describe = avatarDescribeEnabled(registry);
    registry->lazyPut<AvatarBuilderController>([registry, navigator, clock, describe] {
        auto deps = AvatarBuilderController::Deps::fromRegistry(registry, navigator, clock);
        deps.describeEnabled = describe;
        return std::make_shared<AvatarBuilderController>(std::move(deps));
    });
}

} // namespace qm
