#include "app/features/vasks/bindings/class_outline_binding.h"

#include "app/features/vasks/controllers/class_outline_controller.h"

#include <QVariantMap>

namespace qm {

void ClassOutlineBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    const QString courseId = route.param(QStringLiteral("courseId"));
    const QVariantMap arguments =
        route.arguments.typeId() == QMetaType::QVariantMap ? route.arguments.toMap() : QVariantMap{};
    const QVariant may = arguments.value(QStringLiteral("canSubmitOutline"));
    const bool canSubmit = may.typeId() == QMetaType::Bool && may.toBool();
    std::optional<QString> groupSpaceId;
    const QVariant group = arguments.value(QStringLiteral("groupSpaceId"));
    if (canSubmit && group.typeId() == QMetaType::QString) groupSpaceId = group.toString();
    std::optional<QString> title;
    const QVariant given = arguments.value(QStringLiteral("title"));
    if (given.typeId() == QMetaType::QString) title = given.toString();
    registry->lazyPut<ClassOutlineController>(
        [registry, navigator, spaceId, courseId, groupSpaceId, title] {
            return std::make_shared<ClassOutlineController>(ClassOutlineController::Deps::fromRegistry(
                *registry, navigator, spaceId, courseId, groupSpaceId, title));
        },
        spaceId + u'/' + courseId);
}

} // namespace qm
