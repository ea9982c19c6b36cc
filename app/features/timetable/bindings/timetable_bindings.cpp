#include "app/features/timetable/bindings/timetable_bindings.h"

#include "app/core/common/notice_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/notifications/exam_alert_service.h"
#include "app/core/organisation/timetable/timetable_service.h"
#include "app/core/shared_ui/id_picker_sheet.h"
#include "app/core/shared_ui/timetable_grid.h"
#include "app/features/timetable/controllers/timetable_controller.h"
#include "app/features/timetable/controllers/timetable_event_editor_controller.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QPointer>
#include <QVariantMap>

namespace qm {

namespace {

// The list a crowded week's "+N" opens: each entry with its time and place.
QCoro::Task<std::optional<QString>> pickTimetableEntry(std::vector<TimetableEntry> entries)
{
    std::vector<IdPickerItem> items;
    for (const TimetableEntry& entry : entries) {
        QString detail = timetableTimeRange(entry.start, entry.end);
        if (entry.venue && !entry.venue->isEmpty()) detail += QStringLiteral(" · ") + *entry.venue;
        items.push_back({entry.id, entry.title, detail});
    }
    return showIdPickerSheet(QStringLiteral("At the same time"), std::move(items), QString());
}

} // namespace

QString timetableTag(const RouteContext& route)
{
    return QStringLiteral("timetable-page-") + QString::number(route.scope);
}

void TimetableBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    QPointer<Navigator> navigator(route.navigator);
    const quint64 scope = route.scope;
    const std::optional<QDate> date = TimetableController::parseDate(route.param(QStringLiteral("date")));
    registry->lazyPut<TimetableController>(
        [registry, clock, navigator, scope, date] {
            TimetableController::Deps deps;
            deps.timetable = registry->find<TimetableService>();
            deps.clock = clock;
            deps.date = date;
            if (auto pinned = registry->findOrNull<TimetableZone>()) deps.zone = pinned->zone;
            deps.ownScope = scope;
            deps.openForResult = [navigator](QString path, QVariant arguments) {
                return NavigationService(navigator.data())
                    .toNamedForResult(std::move(path), std::move(arguments));
            };
            auto pageAt = [navigator](int fromTop) -> std::pair<QString, quint64> {
                if (!navigator) return {};
                const auto stack = navigator->stack();
                if (int(stack.size()) <= fromTop) return {};
                const auto& page = stack[stack.size() - 1 - fromTop];
                return {page.pattern, page.scope};
            };
            deps.pickEntry = &pickTimetableEntry;
            deps.topPage = [pageAt] { return pageAt(0); };
            deps.pageUnderTop = [pageAt] { return pageAt(1); };
            return std::make_shared<TimetableController>(std::move(deps));
        },
        timetableTag(route));
}

void TimetableEventEditorBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    QPointer<Navigator> navigator(route.navigator);
    // Arguments that are not a map count as an empty map.
    const QVariantMap args =
        route.arguments.typeId() == QMetaType::QVariantMap ? route.arguments.toMap() : QVariantMap{};
    std::optional<QString> eventId;
    if (const QVariant id = args.value(TimetableController::eventIdArgument);
        id.typeId() == QMetaType::QString && !id.toString().isEmpty())
        eventId = id.toString();
    std::optional<QDateTime> start;
    if (const QVariant at = args.value(TimetableController::startArgument);
        at.typeId() == QMetaType::QDateTime && at.toDateTime().isValid())
        start = at.toDateTime();
    registry->lazyPut<TimetableEventEditorController>(
        [registry, clock, navigator, eventId, start] {
            TimetableEventEditorController::Deps deps;
            deps.timetable = registry->find<TimetableService>();
            deps.examAlerts = registry->findOrNull<ExamAlertService>();
            deps.clock = clock;
            deps.eventId = eventId;
            if (auto pinned = registry->findOrNull<TimetableZone>()) deps.zone = pinned->zone;
            deps.start = start;
            deps.closeWith = [navigator](QVariant result) {
                NavigationService(navigator.data()).backWithResult(result);
            };
            deps.success = [](const QString& text) { NoticeService::success(text); };
            deps.failure = [](const QString& text) { NoticeService::error(text); };
            return std::make_shared<TimetableEventEditorController>(std::move(deps));
        },
        timetableTag(route));
}

} // namespace qm
