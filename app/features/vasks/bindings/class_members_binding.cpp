#include "app/features/vasks/bindings/class_members_binding.h"

#include "app/features/vasks/controllers/class_members_controller.h"

namespace qm {

void ClassMembersBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    registry->lazyPut<ClassMembersController>(
        [registry, spaceId] {
            return std::make_shared<ClassMembersController>(
                ClassMembersController::Deps::fromRegistry(*registry, spaceId));
        },
        spaceId);
}

} // namespace qm
