#include "app/features/shell/controllers/saved_first.h"

#include "app/core/services/app_lifecycle_service.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcSavedFirst, "SavedFirst")
constexpr int kSavedForbidden = 403;
constexpr int kSavedNotFound = 404;
} // namespace

SavedFirst::SavedFirst(Lifetime& owner, Clock* clock)
    : _owner(owner), _clock(clock ? clock : &Clock::instance())
{}

SavedFirst::~SavedFirst() = default;

void SavedFirst::watchResumes(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto lifecycle = where.findOrNull<AppLifecycleService>();
    if (!lifecycle) return;
    _owner.add(lifecycle->resumes.subscribe([this](const int&) { onShown(); }));
}

void SavedFirst::onShown()
{
    if (isStale() && !refreshing.peek()) startLoad();
}

bool SavedFirst::isStale() const
{
    if (!_loadedAtMs) return true;
    return _clock->nowMs() - *_loadedAtMs > freshFor.count();
}

QCoro::Task<> SavedFirst::loadAfresh()
{
    _hasData = false;
    return load();
}

void SavedFirst::startLoad()
{
    if (!_owner.alive()) return;
    detach(load(), lcSavedFirst(), QStringLiteral("load"));
}

SavedFirst::Failure SavedFirst::describe(std::exception_ptr failure)
{
    Failure described;
    described.message = ApiErrorMapper::map(failure).message;
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& api) {
        if (api.response())
            described.status = api.statusCode();
        else
            described.withoutResponse = true;
    } catch (...) {}
    return described;
}

void SavedFirst::settleFailure(const Failure& failure, Rx<std::optional<QString>>& error,
                               const LoadOptions& options)
{
    if (failure.status == kSavedForbidden || failure.status == kSavedNotFound) {
        _hasData = false;
        if (options.onRefused) options.onRefused();
        error.set(failure.message);
        return;
    }
    if (!_hasData) {
        error.set(failure.message);
        return;
    }
    if (!failure.withoutResponse) refreshError.set(failure.message);
}

} // namespace qm
