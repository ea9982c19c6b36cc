#pragma once
// SubscriptionsController: the page "/home/subscriptions": the user's subscriptions, a checkout
// of the individual monthly plan at the payment provider in the browser, cancelling an active
// one, and what the user's AI question generation has cost.
//
// "Subscribe" needs a loaded list without an ACTIVE or TRIALING subscription, so nobody starts a
// second plan by accident. Only an https checkout address with a host is opened; anything else,
// or a page the system cannot open, shows its error line. A newer list or usage load supersedes
// an older one. One cancel at a time (`cancellingId`).
#include "app/core/organisation/money/payments_service.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/checkout_init_response.h"
#include "quillmere_api_client/model/subscription_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

class SubscriptionsController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<std::vector<qm::api::SubscriptionDto>>()> list;
        std::function<QCoro::Task<qm::api::CheckoutInitResponse>()> checkout;
        std::function<QCoro::Task<qm::api::SubscriptionDto>(QString id)> cancel;
        std::function<QCoro::Task<AiUsage>()> aiUsage;
        std::function<QCoro::Task<bool>(QString address)> openExternal;

        static Deps fromRegistry(ServiceRegistry& registry);
    };

    static inline const QString noCheckoutLink =
        QStringLiteral("The payment provider did not return a checkout link.");
    static inline const QString checkoutNotOpened =
        QStringLiteral("The checkout page could not be opened. Please try again.");

    explicit SubscriptionsController(Deps deps);

    Rx<bool> loading{true};
    Rx<bool> loaded{false}; // a list load has succeeded
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::SubscriptionDto>> subscriptions{{}};
    Rx<std::optional<AiUsage>> aiUsage{std::nullopt};
    Rx<bool> subscribing{false};
    Rx<std::optional<QString>> checkoutError{std::nullopt};
    Rx<bool> refreshingUsage{false};
    Rx<std::optional<QString>> cancellingId{std::nullopt};

    // The list is loaded and holds no ACTIVE or TRIALING subscription.
    bool canSubscribe() const;
    static bool canCancel(const qm::api::SubscriptionDto& subscription);
    // "ACTIVE · PAYSTACK", then " · cancels at period end" when it does.
    // The plan in words ("Individual, monthly").
    static QString planName(const qm::api::SubscriptionDto& s);
    static QString statusLine(const qm::api::SubscriptionDto& subscription);
    // "1 generation", "0 generations", "1,240 generations".
    static QString generationsText(qint64 count);

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> refreshAiUsage();
    [[nodiscard]] Job<> subscribeJob();
    [[nodiscard]] Job<> cancelJob(qm::api::SubscriptionDto subscription);
    void reload() { launch(load()); }
    void refreshUsage() { launch(refreshAiUsage()); }
    void subscribe() { launch(subscribeJob()); }
    void cancel(qm::api::SubscriptionDto subscription) { launch(cancelJob(std::move(subscription))); }

private:
    Deps _deps;
    quint64 _loads = 0;
    quint64 _usageLoads = 0;
};

} // namespace qm
