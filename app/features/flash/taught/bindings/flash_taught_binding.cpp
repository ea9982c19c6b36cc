#include "app/features/flash/taught/bindings/flash_taught_binding.h"

#include "app/features/flash/taught/controllers/flash_taught_controller.h"

#include <QTimer>
#include <QVariantMap>

namespace qm {

std::optional<QString> FlashTaughtBinding::titleArgument(const QVariant& arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant value = arguments.toMap().value(QStringLiteral("title"));
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

void FlashTaughtBinding::dependencies(const RouteContext& route)
{
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    ServiceRegistry* registry = &route.services();
    if (registry->isConstructed<FlashTaughtController>(spaceId)) {
        // The same class opened again: its page reloads after this frame.
        std::weak_ptr<FlashTaughtController> live = registry->find<FlashTaughtController>(spaceId);
        QTimer::singleShot(0, [live] {
            if (auto controller = live.lock(); controller && !controller->isClosed())
                controller->launch(controller->load());
        });
        return;
    }
    const std::optional<QString> title = titleArgument(route.arguments);
    Navigator* navigator = route.navigator;
    registry->lazyPut<FlashTaughtController>(
        [registry, spaceId, title, navigator] {
            return std::make_shared<FlashTaughtController>(
                FlashTaughtController::Deps::fromRegistry(*registry, spaceId, title, navigator));
        },
        spaceId);
}

} // namespace qm
