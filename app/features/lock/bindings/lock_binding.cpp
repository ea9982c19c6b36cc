#include "app/features/lock/bindings/lock_binding.h"

#include "app/features/lock/controllers/lock_controller.h"

#include <QVariantMap>

namespace qm {

namespace {

std::optional<QString> lockTextArgument(const QVariantMap& arguments, const QString& name)
{
    const QVariant value = arguments.value(name);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

} // namespace

void LockBinding::dependencies(const RouteContext& route)
{
    std::optional<QString> invite;
    std::optional<QString> open;
    if (route.arguments.typeId() == QMetaType::QVariantMap) {
        const QVariantMap arguments = route.arguments.toMap();
        invite = lockTextArgument(arguments, LockController::inviteArgument);
        open = lockTextArgument(arguments, LockController::openArgument);
    }
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<LockController>([registry, invite, open] {
        return std::make_shared<LockController>(LockController::Deps::fromRegistry(registry), invite, open);
    });
}

} // namespace qm
