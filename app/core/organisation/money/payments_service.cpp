#include "app/core/organisation/money/payments_service.h"

#include "app/core/organisation/direct_requests.h"
#include "app/core/organisation/service_answers.h"

#include <cmath>
#include <limits>
#include <utility>

namespace qm {

namespace {

QString paymentsUsagePath() { return directPath({QStringLiteral("me"), QStringLiteral("ai-usage")}); }

// A number's whole part; beyond the range of qint64 it stops at the range's end.
qint64 paymentsWhole(const std::optional<double>& number)
{
    if (!number || !std::isfinite(*number)) return 0;
    const double whole = std::trunc(*number);
    if (whole >= double(std::numeric_limits<qint64>::max())) return std::numeric_limits<qint64>::max();
    if (whole <= double(std::numeric_limits<qint64>::min())) return std::numeric_limits<qint64>::min();
    return qint64(whole);
}

} // namespace

PaymentsService::PaymentsService(std::shared_ptr<qm::api::PaymentsApi> api,
                                 std::shared_ptr<qm::api::Transport> transport)
    : _api(std::move(api)), _transport(std::move(transport))
{}

QCoro::Task<DecodedPage<qm::api::SubscriptionDto>> PaymentsService::listSubscriptions()
{
    const auto answer = co_await _api->apiV1SubscriptionsGet(0, subscriptionPageSize);
    co_return envelopePage<qm::api::SubscriptionDto>(answer, "subscription page");
}

QCoro::Task<qm::api::CheckoutInitResponse> PaymentsService::initCheckout()
{
    qm::api::CheckoutInitRequest body;
    body.planCode = planCode;
    body.spaceId.reset();
    body.provider = qm::api::CheckoutInitRequestProviderEnum::PAYSTACK;
    const auto answer = co_await _api->apiV1SubscriptionsCheckoutPost(std::move(body));
    co_return requiredBody(answer, "checkout");
}

QCoro::Task<qm::api::SubscriptionDto> PaymentsService::cancelSubscription(QString subscriptionId)
{
    const auto answer = co_await _api->apiV1SubscriptionsSubscriptionIdCancelPost(std::move(subscriptionId));
    co_return requiredBody(answer, "subscription");
}

QCoro::Task<AiUsage> PaymentsService::fetchAiUsage()
{
    const DirectObject answer = co_await sendDirect(_transport, QByteArray("GET"), paymentsUsagePath());
    AiUsage usage;
    usage.totalCostMinor = paymentsWhole(answer.number("totalCostMinor"));
    usage.sessionCount = paymentsWhole(answer.number("sessionCount"));
    co_return usage;
}

} // namespace qm
