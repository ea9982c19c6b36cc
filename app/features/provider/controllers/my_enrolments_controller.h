#pragma once
// MyEnrolmentsController: the page "/home/enrolments": the learner's enrolments in providers'
// classes, paid for with credits or withdrawn, with the way to the wallet after a payment
// refused for too few credits.
//
// One payment or withdrawal at a time: a second press while one runs does nothing, so a double
// press pays once. A payment the server confirms shows its returned enrolment at once, whatever
// the reload after it brings. A payment whose outcome is unknown (no answer from the server)
// says so and reloads before any "Pay with credits" is enabled again.
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/enrolment_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

class MyEnrolmentsController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<std::vector<qm::api::EnrolmentDto>>(CachePolicy)> list;
        std::function<QCoro::Task<std::optional<qm::api::EnrolmentDto>>(QString enrolmentId)> pay;
        std::function<QCoro::Task<std::optional<qm::api::EnrolmentDto>>(QString enrolmentId)> cancel;
        FeatureSwitch creditsOn;

        // ProviderClassService (registered by the binding) and creditsEnabled(), read on every ask.
        static Deps fromRegistry(ServiceRegistry& registry);
    };

    static inline const QString insufficientCreditsCode = QStringLiteral("INSUFFICIENT_CREDITS");
    static inline const QString outcomeUnknown =
        QStringLiteral("We could not hear back about this payment, so it may or may not have gone through. "
                       "The list below shows where it stands now.");

    MyEnrolmentsController(Deps deps, Clock* clock = nullptr);

    // Read on every ask: the cards' payment offers follow it while the page stands.
    const FeatureSwitch creditsOn;
    SavedFirst<std::vector<qm::api::EnrolmentDto>> feed;
    Computed<std::vector<qm::api::EnrolmentDto>> enrolments;
    Rx<std::optional<QString>> busyId{std::nullopt};
    Rx<std::optional<QString>> actionError{std::nullopt};
    Rx<bool> insufficientCredits{false};

    static bool awaitingPayment(const qm::api::EnrolmentDto& enrolment);
    bool canPay(const qm::api::EnrolmentDto& enrolment) const
    {
        return creditsOn && awaitingPayment(enrolment);
    }
    static bool canCancel(const qm::api::EnrolmentDto& enrolment);
    bool offerTopUp() const { return creditsOn && insufficientCredits.value(); }

    void onInit() override;
    void onShown() { feed.onShown(); }
    void load() { feed.start(); }
    [[nodiscard]] Job<> payFor(QString enrolmentId);
    [[nodiscard]] Job<> withdraw(QString enrolmentId);
    void pay(const QString& enrolmentId) { launch(payFor(enrolmentId)); }
    void cancel(const QString& enrolmentId) { launch(withdraw(enrolmentId)); }

private:
    void showReturned(const qm::api::EnrolmentDto& enrolment);
    Deps _deps;
};

} // namespace qm
