#include "app/features/programme_requests/controllers/programme_request_queue_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QPointer>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcProgrammeRequests, "ProgrammeRequestQueueController")

QCoro::Task<std::optional<QVariant>> prqOpenForResult(QPointer<Navigator> nav, QString path,
                                                      QVariant arguments)
{
    if (!nav) co_return std::nullopt;
    co_return co_await NavigationService(nav.data()).toNamedForResult(std::move(path), std::move(arguments));
}

bool prqFilled(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

ProgrammeRequestQueueController::Deps
ProgrammeRequestQueueController::Deps::fromRegistry(ServiceRegistry* registry, Navigator* navigator)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto directory = where.find<DirectoryService>();
    Deps deps;
    deps.queue = [directory] { return directory->programmeRequestQueue(); };
    deps.decline = [directory](QString id, std::optional<QString> note) {
        return directory->declineProgrammeRequest(std::move(id), std::move(note));
    };
    deps.fulfil = [directory](QString id, QString programme) {
        return directory->fulfilProgrammeRequest(std::move(id), std::move(programme));
    };
    deps.departmentProgrammes = [directory](QString id) {
        return directory->departmentProgrammes(std::move(id));
    };
    QPointer<Navigator> nav(navigator);
    deps.toNamed = [nav](const QString& path, const QVariant& arguments) {
        if (nav) NavigationService(nav.data()).toNamed(path, arguments);
    };
    deps.openForResult = [nav](QString path, QVariant arguments) {
        return prqOpenForResult(nav, std::move(path), std::move(arguments));
    };
    return deps;
}

ProgrammeRequestQueueController::ProgrammeRequestQueueController(Deps deps) : _deps(std::move(deps)) {}

void ProgrammeRequestQueueController::onInit() { load(); }

void ProgrammeRequestQueueController::load()
{
    launch(loadJob(), lcProgrammeRequests(), QStringLiteral("loading the programme requests"));
}

Job<> ProgrammeRequestQueueController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto reading = _deps.queue();
        DecodedPage<Request> page = co_await std::move(reading);
        items.set(std::move(page.items));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<std::optional<QString>> ProgrammeRequestQueueController::decline(Request request, QString note)
{
    if (!prqFilled(request.requestId))
        co_return QStringLiteral("This request cannot be turned down from here.");
    const QString id = *request.requestId;
    if (busy.peek().contains(id)) co_return QStringLiteral("This request is being answered already.");
    busy.update([&](QSet<QString>& set) { set.insert(id); });
    std::optional<QString> sentence;
    try {
        auto declining = _deps.decline(id, note);
        co_await std::move(declining);
        NoticeService::success(QStringLiteral("Turned down. Everybody who asked has been told."));
        auto reload = loadJob();
        co_await std::move(reload);
    } catch (...) {
        sentence = ApiErrorMapper::map(std::current_exception()).message;
    }
    busy.update([&](QSet<QString>& set) { set.remove(id); });
    co_return sentence;
}

void ProgrammeRequestQueueController::markFulfilled(const Request& request, const QString& programmeId)
{
    if (!prqFilled(request.requestId) || programmeId.isEmpty()) return;
    const QString id = *request.requestId;
    if (busy.peek().contains(id)) return;
    busy.update([&](QSet<QString>& set) { set.insert(id); });
    launch(markJob(id, programmeId), lcProgrammeRequests(), QStringLiteral("marking a request as built"));
}

Job<> ProgrammeRequestQueueController::markJob(QString requestId, QString programmeId)
{
    try {
        auto fulfilling = _deps.fulfil(requestId, programmeId);
        co_await std::move(fulfilling);
        NoticeService::success(QStringLiteral("Everyone who asked has been told."));
        auto reload = loadJob();
        co_await std::move(reload);
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    busy.update([&](QSet<QString>& set) { set.remove(requestId); });
}

Job<std::vector<qm::api::BrowseProgrammeDto>> ProgrammeRequestQueueController::programmesAt(Request request)
{
    if (!prqFilled(request.nodeId)) co_return std::vector<qm::api::BrowseProgrammeDto>{};
    auto reading = _deps.departmentProgrammes(*request.nodeId);
    const qm::api::DepartmentProgrammesDto found = co_await std::move(reading);
    co_return found.department.value_or(std::vector<qm::api::BrowseProgrammeDto>{});
}

QVariantMap ProgrammeRequestQueueController::createArguments(const Request& request)
{
    QVariantMap arguments;
    if (request.nodeId) arguments.insert(QStringLiteral("owningDepartmentId"), *request.nodeId);
    if (request.title) arguments.insert(QStringLiteral("prefillTitle"), *request.title);
    if (request.code) arguments.insert(QStringLiteral("prefillCode"), *request.code);
    if (request.requestId) arguments.insert(QStringLiteral("answersRequestId"), *request.requestId);
    return arguments;
}

void ProgrammeRequestQueueController::openCreate(const Request& request)
{
    launch(createJob(createArguments(request)), lcProgrammeRequests(),
           QStringLiteral("building a requested programme"));
}

Job<> ProgrammeRequestQueueController::createJob(QVariantMap arguments)
{
    if (!_deps.openForResult) co_return;
    auto shown = _deps.openForResult(Routes::adminProgrammeCreate, QVariant(arguments));
    co_await std::move(shown);
    load();
}

void ProgrammeRequestQueueController::openNode(const Request& request)
{
    if (!prqFilled(request.nodeId) || !_deps.toNamed) return;
    _deps.toNamed(Routes::browseNodePath(QStringLiteral("DEPARTMENT"), *request.nodeId), QVariant());
}

QString ProgrammeRequestQueueController::supportersLabel(const Request& request)
{
    return QString::number(request.supporters.value_or(0)) + QStringLiteral(" asked for this");
}

} // namespace qm
