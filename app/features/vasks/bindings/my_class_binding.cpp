#include "app/features/vasks/bindings/my_class_binding.h"

#include "app/features/vasks/controllers/my_class_controller.h"

#include <QVariantMap>

namespace qm {

void MyClassBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    const QString classId = route.param(QStringLiteral("classId"));
    const QVariantMap arguments = route.arguments.toMap();
    std::optional<QString> title;
    const QVariant given = arguments.value(QStringLiteral("title"));
    if (given.typeId() == QMetaType::QString) title = given.toString();
    registry->lazyPut<MyClassController>(
        [registry, navigator, clock, classId, title] {
            return std::make_shared<MyClassController>(
                MyClassController::Deps::fromRegistry(*registry, navigator, clock, classId, title));
        },
        classId);
}

} // namespace qm
