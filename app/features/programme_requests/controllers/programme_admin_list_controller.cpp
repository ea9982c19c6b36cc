#include "app/features/programme_requests/controllers/programme_admin_list_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcProgrammeList, "ProgrammeAdminListController")

std::optional<QString> palQueryOrNone(const QString& query)
{
    return query.isEmpty() ? std::nullopt : std::optional<QString>(query);
}

QCoro::Task<> palFetchProfile(std::shared_ptr<AuthService> auth)
{
    if (auth) co_await auth->fetchMe();
}

QCoro::Task<std::optional<QVariant>> palOpenForResult(QPointer<Navigator> nav, QString path)
{
    if (!nav) co_return std::nullopt;
    co_return co_await NavigationService(nav.data()).toNamedForResult(std::move(path));
}

} // namespace

ProgrammeAdminListController::Deps ProgrammeAdminListController::Deps::fromRegistry(ServiceRegistry* registry,
                                                                                    Navigator* navigator,
                                                                                    Clock* clock)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto admin = where.find<ProgrammesAdminService>();
    auto auth = where.findOrNull<AuthService>();
    Deps deps;
    deps.listAll = [admin](std::optional<QString> q, qint64 page) {
        return admin->listAll(std::move(q), ProgrammeListQuery{.page = page, .platformOnly = false});
    };
    deps.canVerifyDirectory = [auth] { return auth && auth->canVerifyDirectory(); };
    deps.hasProfile = [auth] { return !auth || auth->cachedProfile().peek().has_value(); };
    deps.fetchProfile = [auth] { return palFetchProfile(auth); };
    QPointer<Navigator> nav(navigator);
    deps.toNamed = [nav](const QString& path, const QVariant& arguments) {
        if (nav) NavigationService(nav.data()).toNamed(path, arguments);
    };
    deps.openForResult = [nav](QString path) { return palOpenForResult(nav, std::move(path)); };
    deps.clock = clock;
    return deps;
}

ProgrammeAdminListController::ProgrammeAdminListController(Deps deps) : _deps(std::move(deps)) {}

void ProgrammeAdminListController::onInit()
{
    readRoles();
    load();
    launch(ensureProfile(), lcProgrammeList(), QStringLiteral("reading the signed-in profile"));
}

void ProgrammeAdminListController::readRoles()
{
    const bool may = _deps.canVerifyDirectory && _deps.canVerifyDirectory();
    canVerifyDirectoryRole.set(may);
    canEditProgrammesRole.set(may);
}

Job<> ProgrammeAdminListController::ensureProfile()
{
    if (!_deps.hasProfile || _deps.hasProfile() || !_deps.fetchProfile) co_return;
    try {
        auto fetching = _deps.fetchProfile();
        co_await std::move(fetching);
    } catch (...) {
        co_return; // the roles stay as they were
    }
    readRoles();
}

void ProgrammeAdminListController::load()
{
    const quint64 generation = ++_generation;
    loading.set(true);
    error.set(std::nullopt);
    launch(loadJob(generation), lcProgrammeList(), QStringLiteral("loading programmes"));
}

Job<> ProgrammeAdminListController::loadJob(quint64 generation)
{
    auto first = firstPage(generation);
    co_await std::move(first);
}

void ProgrammeAdminListController::takePage(const DecodedPage<ProgrammeAdminSummary>& page, bool append)
{
    if (append) {
        std::vector<ProgrammeAdminSummary> shown = items.peek();
        QSet<QString> ids;
        for (const auto& item : shown)
            ids.insert(item.programmeId);
        for (const auto& item : page.items) {
            if (ids.contains(item.programmeId)) continue;
            ids.insert(item.programmeId);
            shown.push_back(item);
        }
        items.update([&](std::vector<ProgrammeAdminSummary>& list) { list = std::move(shown); });
    } else {
        items.update([&](std::vector<ProgrammeAdminSummary>& list) { list = page.items; });
    }
    _currentPage = page.page;
    total.set(page.total);
    hasMore.set(_currentPage + 1 < page.totalPages);
}

Job<> ProgrammeAdminListController::firstPage(quint64 generation)
{
    try {
        auto reading = _deps.listAll(palQueryOrNone(query.peek()), 0);
        DecodedPage<ProgrammeAdminSummary> page = co_await std::move(reading);
        if (generation != _generation) co_return;
        takePage(page, false);
        error.set(std::nullopt);
    } catch (...) {
        if (generation != _generation) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (generation != _generation) co_return;
    loading.set(false);
    searching.set(false);
}

void ProgrammeAdminListController::search(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == query.peek()) return;
    query.set(trimmed);
    const quint64 generation = ++_generation;
    searching.set(true);
    launch(searchJob(generation), lcProgrammeList(), QStringLiteral("searching programmes"));
}

Job<> ProgrammeAdminListController::searchJob(quint64 generation)
{
    Clock& clock = _deps.clock ? *_deps.clock : Clock::instance();
    auto waiting = clock.sleep(searchPause);
    co_await std::move(waiting);
    if (generation != _generation) co_return; // a newer keystroke owns the state
    auto first = firstPage(generation);
    co_await std::move(first);
}

void ProgrammeAdminListController::loadMore()
{
    if (!hasMore.peek() || loadingMore.peek() || searching.peek() || loading.peek()) return;
    loadingMore.set(true);
    launch(moreJob(_generation, query.peek()), lcProgrammeList(), QStringLiteral("loading more programmes"));
}

Job<> ProgrammeAdminListController::moreJob(quint64 generation, QString q)
{
    try {
        auto reading = _deps.listAll(palQueryOrNone(q), _currentPage + 1);
        DecodedPage<ProgrammeAdminSummary> page = co_await std::move(reading);
        if (generation == _generation) takePage(page, true);
    } catch (...) {
        if (generation == _generation)
            NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    loadingMore.set(false);
}

void ProgrammeAdminListController::openManage(const QString& programmeId)
{
    if (programmeId.isEmpty()) return;
    launch(manageJob(programmeId), lcProgrammeList(), QStringLiteral("managing a programme"));
}

Job<> ProgrammeAdminListController::manageJob(QString programmeId)
{
    if (!_deps.openForResult) co_return;
    auto shown = _deps.openForResult(Routes::adminProgrammeManagePath(programmeId));
    const std::optional<QVariant> result = co_await std::move(shown);
    if (!result || result->toString() != QLatin1String("deleted")) co_return;
    std::vector<ProgrammeAdminSummary> kept;
    for (const auto& item : items.peek())
        if (item.programmeId != programmeId) kept.push_back(item);
    items.update([&](std::vector<ProgrammeAdminSummary>& list) { list = std::move(kept); });
    total.set(std::max<qint64>(0, total.peek() - 1));
    if (hasMore.peek()) {
        const quint64 generation = ++_generation;
        loading.set(true);
        error.set(std::nullopt);
        auto reload = firstPage(generation);
        co_await std::move(reload);
    }
}

void ProgrammeAdminListController::openCreate() { open(Routes::adminProgrammeCreate); }

void ProgrammeAdminListController::open(const QString& route)
{
    if (_deps.toNamed) _deps.toNamed(route, QVariant());
}

} // namespace qm
