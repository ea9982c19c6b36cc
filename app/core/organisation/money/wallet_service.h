#pragma once
// WalletService: a space's credits wallet: its balance and the start of a top-up at the payment
// provider. Registered by the wallet page's binding when first needed (see makeWalletService).
//
//   auto wallet = registry.find<qm::WalletService>();
//   std::optional<qm::api::WalletBalance> balance = co_await wallet->balance(spaceId);
//   qm::Money money = qm::WalletService::moneyOf(*balance);      // "NGN" when none is named
//   auto topUp = co_await wallet->startTopUp(spaceId, 500000);     // hundredths
//
// Answers without a body give nothing. UI thread only.
#include "app/core/organisation/money/money.h"
#include "quillmere_api_client/api/wallet_api.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qm {

class ServiceRegistry;

class WalletService
{
public:
    explicit WalletService(std::shared_ptr<qm::api::WalletApi> api);

    [[nodiscard]] QCoro::Task<std::optional<qm::api::WalletBalance>> balance(QString spaceId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::TopUpInitResponse>> startTopUp(QString spaceId,
                                                                                    qint64 amountMinor);

    static Money moneyOf(const qm::api::WalletBalance& balance);

private:
    std::shared_ptr<qm::api::WalletApi> _api;
};

// The wallet page binding's factory: a service over the registered WalletApi.
std::shared_ptr<WalletService> makeWalletService(ServiceRegistry& registry);

} // namespace qm
