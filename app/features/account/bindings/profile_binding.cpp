#include "app/features/account/bindings/profile_binding.h"

#include "app/core/navigation/navigation_service.h"
#include "app/features/account/controllers/profile_controller.h"

namespace qm {

void ProfileBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<ProfileController>([registry, navigator, clock] {
        ProfileController::Deps deps = ProfileController::Deps::fromRegistry(*registry);
        const NavigationService navigation(navigator);
        deps.toNamedForResult = [navigation](QString path, QVariant arguments) {
            return navigation.toNamedForResult(std::move(path), std::move(arguments));
        };
        deps.clock = clock;
        return std::make_shared<ProfileController>(std::move(deps));
    });
}

} // namespace qm
