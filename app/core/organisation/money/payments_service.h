#pragma once
// PaymentsService: the user's subscriptions (list, checkout at the payment provider, cancel) and
// the user's AI usage costs.
//
//   auto payments = registry.find<qm::PaymentsService>();
//   qm::api::CheckoutInitResponse checkout = co_await payments->initCheckout();
//   QDesktopServices::openUrl(QUrl(*checkout.authorizationUrl));       // the page's part
//   qm::AiUsage usage = co_await payments->fetchAiUsage();               // hundredths, no floats
//
// The checkout is always the individual monthly plan at Paystack, for no space. UI thread only.
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/payments_api.h"
#include "quillmere_api_client/model/subscription_dto.h"
#include "quillmere_api_client/src/transport.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace qm {

struct AiUsage
{
    qint64 totalCostMinor = 0; // hundredths of the currency unit
    qint64 sessionCount = 0;
    bool operator==(const AiUsage&) const = default;
};

class PaymentsService
{
public:
    static constexpr qint64 subscriptionPageSize = 20;
    static inline const QString planCode = QStringLiteral("INDIVIDUAL_MONTHLY");

    PaymentsService(std::shared_ptr<qm::api::PaymentsApi> api, std::shared_ptr<qm::api::Transport> transport);

    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::SubscriptionDto>> listSubscriptions();
    [[nodiscard]] QCoro::Task<qm::api::CheckoutInitResponse> initCheckout();
    [[nodiscard]] QCoro::Task<qm::api::SubscriptionDto> cancelSubscription(QString subscriptionId);
    // GET "/api/v1/me/ai-usage": fractions dropped, absent members 0, other kinds fail.
    [[nodiscard]] QCoro::Task<AiUsage> fetchAiUsage();

private:
    std::shared_ptr<qm::api::PaymentsApi> _api;
    std::shared_ptr<qm::api::Transport> _transport;
};

} // namespace qm
