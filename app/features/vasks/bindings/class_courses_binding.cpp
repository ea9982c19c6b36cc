#include "app/features/vasks/bindings/class_courses_binding.h"

#include "app/features/vasks/controllers/class_courses_controller.h"

#include <QVariantMap>

namespace qm {

void ClassCoursesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    const QVariantMap arguments =
        route.arguments.typeId() == QMetaType::QVariantMap ? route.arguments.toMap() : QVariantMap{};
    std::optional<QString> classId;
    const QVariant givenClass = arguments.value(QStringLiteral("classId"));
    if (givenClass.typeId() == QMetaType::QString) classId = givenClass.toString();
    const QVariant givenWaiting = arguments.value(QStringLiteral("waiting"));
    const bool waiting = givenWaiting.typeId() == QMetaType::Bool && givenWaiting.toBool();
    registry->lazyPut<ClassCoursesController>(
        [registry, navigator, spaceId, classId, waiting] {
            return std::make_shared<ClassCoursesController>(
                ClassCoursesController::Deps::fromRegistry(*registry, navigator, spaceId, classId, waiting));
        },
        spaceId);
}

} // namespace qm
