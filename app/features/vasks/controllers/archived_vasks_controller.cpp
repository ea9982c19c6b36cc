#include "app/features/vasks/controllers/archived_vasks_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/features/vasks/controllers/vasks_controller.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

QString trimmed(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

QCoro::Task<> reopenSpace(std::shared_ptr<SpaceService> spaces, QString spaceId)
{
    co_await spaces->setArchived(std::move(spaceId), false);
}

QCoro::Task<std::vector<ArchivedRow>> archivedVaskRows(std::shared_ptr<WayfindingService> wayfinding)
{
    const std::vector<qm::api::VaskSummary> vasks = co_await wayfinding->archivedVasks();
    std::vector<ArchivedRow> rows;
    rows.reserve(vasks.size());
    for (const auto& vask : vasks)
        rows.push_back(ArchivedRow::fromVask(vask));
    co_return rows;
}

QCoro::Task<std::vector<ArchivedRow>> archivedCourseRows(std::shared_ptr<ProgrammesService> programmes,
                                                         QString spaceId)
{
    const std::vector<qm::api::ClassCourseDto> courses =
        co_await programmes->classCourses(std::move(spaceId));
    std::vector<ArchivedRow> rows;
    for (const auto& course : courses)
        if (course.archived.value_or(false)) rows.push_back(ArchivedRow::fromCourse(course));
    co_return rows;
}

void addActions(ArchivedVasksController::Deps& deps, ServiceRegistry& registry, Navigator* navigator)
{
    const auto spaces = registry.find<SpaceService>();
    const auto groups = registry.find<GroupsService>();
    deps.reopen = [spaces](QString spaceId) { return reopenSpace(spaces, std::move(spaceId)); };
    deps.studentsHolding = [groups](QString groupId) {
        return groups->archivedCourseStudents(std::move(groupId));
    };
    deps.takeFromStudents = [groups](QString groupId) {
        return groups->takeArchivedCourseFromStudents(std::move(groupId));
    };
    deps.open = [navigator](const QString& route) { NavigationService(navigator).toNamed(route); };
}

} // namespace

ArchivedRow ArchivedRow::fromVask(const qm::api::VaskSummary& vask)
{
    ArchivedRow row;
    row.title = vask.title.value_or(QString());
    row.nameInText = vask.title.value_or(QStringLiteral("this course"));
    row.subtitle = vask.subtitle;
    row.kind = vask.kind.value_or(QStringLiteral("GROUP"));
    if (vask.targetId) row.route = VasksController::routeFor(vask.targetKey, *vask.targetId);
    row.spaceId = vask.id;
    if (vask.targetKey == QStringLiteral("group")) row.groupId = vask.targetId;
    row.canReopen = vask.canReopen.value_or(false);
    row.canTakeFromStudents = vask.canTakeFromStudents.value_or(false);
    return row;
}

ArchivedRow ArchivedRow::fromCourse(const qm::api::ClassCourseDto& course)
{
    ArchivedRow row;
    const QString code = trimmed(course.code);
    const bool hasCode = !code.isEmpty();
    row.title = course.title.value_or(QStringLiteral("Course"));
    row.nameInText = hasCode ? code : course.title.value_or(QStringLiteral("this course"));
    if (hasCode && code.compare(trimmed(course.title), Qt::CaseInsensitive) != 0) row.subtitle = code;
    row.kind = QStringLiteral("GROUP");
    if (course.groupId && (course.enrolled.value_or(false) || course.canRun.value_or(false)))
        row.route = Routes::groupDetailPath(*course.groupId);
    row.spaceId = course.spaceId;
    row.groupId = course.groupId;
    row.canReopen = course.canReopen.value_or(false);
    row.canTakeFromStudents = course.canTakeFromStudents.value_or(false);
    return row;
}

ArchivedVasksController::Deps ArchivedVasksController::Deps::forVasks(ServiceRegistry& registry,
                                                                      Navigator* navigator)
{
    Deps deps;
    deps.title = QStringLiteral("Archived");
    const auto wayfinding = registry.find<WayfindingService>();
    deps.rows = [wayfinding] { return archivedVaskRows(wayfinding); };
    addActions(deps, registry, navigator);
    return deps;
}

ArchivedVasksController::Deps ArchivedVasksController::Deps::forClassCourses(ServiceRegistry& registry,
                                                                             Navigator* navigator,
                                                                             QString classSpaceId)
{
    Deps deps;
    deps.title = QStringLiteral("Archived courses");
    const auto programmes = registry.find<ProgrammesService>();
    deps.rows = [programmes, classSpaceId] { return archivedCourseRows(programmes, classSpaceId); };
    addActions(deps, registry, navigator);
    return deps;
}

ArchivedVasksController::ArchivedVasksController(Deps deps) : title(deps.title), _deps(std::move(deps)) {}

void ArchivedVasksController::onInit() { load(); }

QString ArchivedVasksController::takeQuestion(const ArchivedRow& row, qint64 count)
{
    const QString who = count == 1 ? QStringLiteral("1 student still has")
                                   : QString::number(count) + QStringLiteral(" students still have");
    return who + u' ' + row.nameInText + QStringLiteral(". Take it from them? Their scores are kept.");
}

QString ArchivedVasksController::reopenTitle(const ArchivedRow& row)
{
    return QStringLiteral("Reopen ") + row.nameInText + u'?';
}

QString ArchivedVasksController::reopenText()
{
    return QStringLiteral("It returns to the live list for everyone in it, and its chat and tests start again.");
}

Job<> ArchivedVasksController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto reading = _deps.rows();
        std::vector<ArchivedRow> list = co_await std::move(reading);
        rows.set(std::move(list));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void ArchivedVasksController::open(const ArchivedRow& row) const
{
    if (row.route && _deps.open) _deps.open(*row.route);
}

Job<> ArchivedVasksController::reopenJob(ArchivedRow row)
{
    if (!row.canReopen || !row.spaceId || busyRow.peek()) co_return;
    busyRow.set(row);
    try {
        auto asking = _deps.reopen(*row.spaceId);
        co_await std::move(asking);
        NoticeService::success(row.nameInText + QStringLiteral(" is open again."));
        load();
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    busyRow.set(std::nullopt);
}

Job<std::optional<qint64>> ArchivedVasksController::studentsHolding(ArchivedRow row)
{
    if (!row.canTakeFromStudents || !row.groupId || busyRow.peek()) co_return std::nullopt;
    busyRow.set(row);
    std::optional<qint64> count;
    try {
        auto asking = _deps.studentsHolding(*row.groupId);
        count = co_await std::move(asking);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    busyRow.set(std::nullopt);
    co_return count;
}

Job<> ArchivedVasksController::takeFromStudentsJob(ArchivedRow row)
{
    if (!row.canTakeFromStudents || !row.groupId || busyRow.peek()) co_return;
    busyRow.set(row);
    try {
        auto asking = _deps.takeFromStudents(*row.groupId);
        const qint64 n = co_await std::move(asking);
        NoticeService::success(
            row.nameInText +
            QStringLiteral(" was taken from ") + QString::number(n) + u' ' +
                           (n == 1 ? QStringLiteral("student") : QStringLiteral("students")) + u'.');
        load();
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    busyRow.set(std::nullopt);
}

Job<> ArchivedVasksController::askToReopenJob(ArchivedRow row, ConfirmDialogRunner ask)
{
    if (!ask) co_return;
    auto asking = ask(ConfirmDialogRequest{
        .title = reopenTitle(row),
        .text = reopenText(),
        .cancelLabel = QStringLiteral("Cancel"), .confirmLabel = QStringLiteral("Reopen")});
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes != true) co_return;
    co_await reopenJob(std::move(row));
}

Job<> ArchivedVasksController::askToTakeJob(ArchivedRow row, ConfirmDialogRunner ask,
                                            std::function<bool()> stillShown)
{
    if (!ask) co_return;
    const std::optional<qint64> count = co_await studentsHolding(row);
    if (!count || (stillShown && !stillShown())) co_return;
    if (*count == 0) {
        load();
        co_return;
    }
    auto asking = ask(ConfirmDialogRequest{
        .title = QStringLiteral("Take from students?"), .text = takeQuestion(row, *count),
            .cancelLabel = QStringLiteral("Cancel"), .confirmLabel = QStringLiteral("Take from students"), .destructive = true, .confirmIcon = QMIconKind::close});
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes != true) co_return;
    co_await takeFromStudentsJob(std::move(row));
}

} // namespace qm
