#include "app/core/organisation/money/wallet_service.h"

#include "platform/state/registry.h"

#include <utility>

namespace qm {

WalletService::WalletService(std::shared_ptr<qm::api::WalletApi> api) : _api(std::move(api)) {}

QCoro::Task<std::optional<qm::api::WalletBalance>> WalletService::balance(QString spaceId)
{
    const auto answer = co_await _api->apiV1SpacesSpaceIdWalletGet(std::move(spaceId));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::TopUpInitResponse>> WalletService::startTopUp(QString spaceId,
                                                                                 qint64 amountMinor)
{
    qm::api::TopUpRequest body;
    body.amountMinor = amountMinor;
    const auto answer = co_await _api->apiV1SpacesSpaceIdWalletTopUpsPost(std::move(spaceId), body);
    co_return answer.value;
}

Money WalletService::moneyOf(const qm::api::WalletBalance& balance)
{
    return Money::of(balance.balanceMinor, balance.currency);
}

std::shared_ptr<WalletService> makeWalletService(ServiceRegistry& registry)
{
    return std::make_shared<WalletService>(registry.find<qm::api::WalletApi>());
}

} // namespace qm
