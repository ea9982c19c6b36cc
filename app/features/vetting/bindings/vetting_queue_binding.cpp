#include "app/features/vetting/bindings/vetting_queue_binding.h"

#include "app/core/preferences/vetting_preference_service.h"
#include "app/features/vetting/controllers/vetting_queue_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QVariantMap>

namespace qm {

QString VettingQueueBinding::tagFor(const QVariant& arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap) return {};
    const QVariant id = arguments.toMap().value(QStringLiteral("vettingCourseId"));
    return id.typeId() == QMetaType::QString ? id.toString() : QString();
}

QVariant VettingQueueBinding::argumentsOf(const RouteContext& route)
{
    if (route.arguments.typeId() == QMetaType::QVariantMap) return route.arguments;
    // A link or a shot opens the queue by its query.
    QVariantMap map;
    for (auto it = route.params.constBegin(); it != route.params.constEnd(); ++it) {
        if (it.key() == QLatin1String("inNoDiscipline"))
            map.insert(it.key(), it.value() == QLatin1String("true"));
        else
            map.insert(it.key(), it.value());
    }
    return map;
}

void VettingQueueBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    const QVariant arguments = argumentsOf(route);
    registry->lazyPut<VettingQueueController>(
        [registry, navigator, clock, arguments] {
            auto deps = VettingQueueController::Deps::fromRegistry(*registry, navigator, clock);
            deps.preferences = registry->findOrNull<VettingPreferenceService>();
            return std::make_shared<VettingQueueController>(std::move(deps),
                                                            VettingQueueArgs::fromVariant(arguments));
        },
        tagFor(arguments));
}

} // namespace qm
