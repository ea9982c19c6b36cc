#include "app/features/provider/controllers/my_enrolments_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/money/provider_class_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "platform/state/registry.h"

namespace qm {

MyEnrolmentsController::Deps MyEnrolmentsController::Deps::fromRegistry(ServiceRegistry& registry)
{
    Deps deps;
    const auto service = registry.find<ProviderClassService>();
    deps.list = [service](CachePolicy policy) { return service->myEnrolments(policy); };
    deps.pay = [service](QString id) { return service->pay(std::move(id)); };
    deps.cancel = [service](QString id) { return service->cancel(std::move(id)); };
    deps.creditsOn = FeatureSwitch(creditsEnabled, &registry);
    return deps;
}

MyEnrolmentsController::MyEnrolmentsController(Deps deps, Clock* clock)
    : creditsOn(deps.creditsOn),
      feed(
          *this, [this](CachePolicy policy) { return _deps.list(policy); }, clock),
      enrolments([this] {
          const auto& state = feed.value();
          return state.value.value_or(std::vector<qm::api::EnrolmentDto>{});
      }),
      _deps(std::move(deps))
{}

void MyEnrolmentsController::onInit()
{
    feed.watchResumes();
    load();
}

bool MyEnrolmentsController::awaitingPayment(const qm::api::EnrolmentDto& enrolment)
{
    return enrolment.status == QStringLiteral("AWAITING_PAYMENT");
}

bool MyEnrolmentsController::canCancel(const qm::api::EnrolmentDto& enrolment)
{
    return enrolment.status == QStringLiteral("REQUESTED") ||
                                              enrolment.status == QStringLiteral("AWAITING_PAYMENT");
}

void MyEnrolmentsController::showReturned(const qm::api::EnrolmentDto& enrolment)
{
    if (!enrolment.enrolmentId) return;
    std::vector<qm::api::EnrolmentDto> list =
        feed.peek().value.value_or(std::vector<qm::api::EnrolmentDto>{});
    for (auto& shown : list)
        if (shown.enrolmentId == enrolment.enrolmentId) shown = enrolment;
    feed.setValue(std::move(list));
}

Job<> MyEnrolmentsController::payFor(QString enrolmentId)
{
    if (!creditsOn || busyId.peek()) co_return;
    busyId.set(enrolmentId);
    actionError.set(std::nullopt);
    insufficientCredits.set(false);
    std::optional<qm::api::EnrolmentDto> paid;
    bool confirmed = false;
    bool unknown = false;
    try {
        auto payment = _deps.pay(enrolmentId);
        paid = co_await std::move(payment);
        confirmed = true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        const ApiError mapped = ApiErrorMapper::map(failure);
        if (!ApiErrorMapper::httpStatusOf(failure)) {
            unknown = true;
            actionError.set(outcomeUnknown);
        } else {
            actionError.set(mapped.message);
            insufficientCredits.set(mapped.code == insufficientCreditsCode);
        }
    }
    if (confirmed) {
        // The server's word stands, whatever the reload below brings.
        if (paid) showReturned(*paid);
        auto reload = feed.load();
        co_await std::move(reload);
        if (paid) showReturned(*paid);
    } else if (unknown) {
        // Nobody can pay again before the list says where this payment stands.
        auto reload = feed.load();
        co_await std::move(reload);
    }
    busyId.set(std::nullopt);
}

Job<> MyEnrolmentsController::withdraw(QString enrolmentId)
{
    if (busyId.peek()) co_return;
    busyId.set(enrolmentId);
    actionError.set(std::nullopt);
    bool done = false;
    try {
        auto cancelling = _deps.cancel(enrolmentId);
        co_await std::move(cancelling);
        done = true;
    } catch (...) {
        actionError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (done) {
        auto reload = feed.load();
        co_await std::move(reload);
    }
    busyId.set(std::nullopt);
}

} // namespace qm
