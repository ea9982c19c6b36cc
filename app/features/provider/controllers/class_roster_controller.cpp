#include "app/features/provider/controllers/class_roster_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/money/provider_class_service.h"
#include "platform/state/registry.h"

namespace qm {

ClassRosterController::Deps ClassRosterController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                      QString classId)
{
    Deps deps;
    deps.classId = std::move(classId);
    const auto service = registry.find<ProviderClassService>();
    deps.roster = [service](QString id) { return service->roster(std::move(id)); };
    deps.approve = [service](QString id) { return service->approve(std::move(id)); };
    deps.decline = [service](QString id) { return service->cancel(std::move(id)); };
    return deps;
}

ClassRosterController::ClassRosterController(Deps deps) : classId(deps.classId), _deps(std::move(deps)) {}

void ClassRosterController::onInit() { reload(); }

int ClassRosterController::activeCount() const
{
    int n = 0;
    for (const auto& e : enrolments.value())
        if (e.status == QStringLiteral("ACTIVE")) ++n;
    return n;
}

int ClassRosterController::pendingCount() const
{
    int n = 0;
    for (const auto& e : enrolments.value())
        if (awaitingApproval(e)) ++n;
    return n;
}

bool ClassRosterController::awaitingApproval(const qm::api::EnrolmentDto& enrolment)
{
    return enrolment.status == QStringLiteral("REQUESTED");
}

Job<> ClassRosterController::load()
{
    const quint64 mine = ++_loads;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto roster = _deps.roster(classId);
        std::vector<qm::api::EnrolmentDto> answer = co_await std::move(roster);
        if (mine != _loads) co_return;
        enrolments.set(std::move(answer));
    } catch (...) {
        if (mine != _loads) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> ClassRosterController::approveJob(QString enrolmentId) { return act(std::move(enrolmentId), true); }

Job<> ClassRosterController::declineJob(QString enrolmentId) { return act(std::move(enrolmentId), false); }

Job<> ClassRosterController::act(QString enrolmentId, bool admit)
{
    if (busyId.peek()) co_return;
    busyId.set(enrolmentId);
    actionError.set(std::nullopt);
    bool done = false;
    try {
        auto call = admit ? _deps.approve(enrolmentId) : _deps.decline(enrolmentId);
        co_await std::move(call);
        done = true;
    } catch (...) {
        actionError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (done) co_await load();
    busyId.set(std::nullopt);
}

} // namespace qm
