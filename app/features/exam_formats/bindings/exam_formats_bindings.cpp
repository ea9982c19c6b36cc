#include "app/features/exam_formats/bindings/exam_formats_bindings.h"

#include "app/core/content/content_hierarchy_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/study_bank/exam_format_service.h"
#include "app/features/exam_formats/controllers/exam_format_editor_controller.h"
#include "app/features/exam_formats/controllers/exam_papers_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

namespace qm {

QVariantMap examFormatArguments(const RouteContext& route)
{
    if (route.arguments.typeId() == QMetaType::QVariantMap) return route.arguments.toMap();
    QVariantMap map;
    for (auto it = route.params.constBegin(); it != route.params.constEnd(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

std::optional<QString> examFormatText(const QVariantMap& arguments, const QString& key)
{
    const QVariant value = arguments.value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

void ExamFormatEditorBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QVariantMap arguments = examFormatArguments(route);
    const QString programmeId = route.param(QStringLiteral("programmeId"));
    const QString courseId = route.param(QStringLiteral("courseId"));
    registry->lazyPut<ExamFormatEditorController>([registry, arguments, programmeId, courseId] {
        return std::make_shared<ExamFormatEditorController>(
            registry->find<ExamFormatService>(), registry->find<ContentHierarchyService>(), programmeId,
            courseId,
            examFormatText(arguments, QStringLiteral("programmeTitle")),
                           examFormatText(arguments, QStringLiteral("courseTitle")));
    });
}

void ExamPapersBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QVariantMap arguments = examFormatArguments(route);
    const QString courseId = route.param(QStringLiteral("courseId"));
    registry->lazyPut<ExamPapersController>([registry, navigator, arguments, courseId] {
        return std::make_shared<ExamPapersController>(
            registry->find<ExamFormatService>(), navigator, courseId,
            examFormatText(arguments, QStringLiteral("spaceId")).value_or(QString()),
                           examFormatText(arguments, QStringLiteral("courseTitle")));
    });
}

} // namespace qm
