#pragma once
// WalletController: the page "/home/wallet": one space's credit balance and the top-up packs,
// paid for on the payment provider's checkout page in the browser.
//
// The space is the route's "spaceId"; without one the page takes the user's personal space
// (SpaceService.personalSpace) and never asks for an empty space id: when the personal space
// cannot be found, the balance card shows why and the packs stay disabled. Only an https
// checkout address with a host is opened; when the server sends anything else, or the opener
// cannot open it, the top-up card says so and the page does not ask "Finished paying?".
// Amounts are whole hundredths of a naira throughout. A newer balance load supersedes an older
// one; a pack pressed while a top-up starts does nothing.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/space_detail.h"
#include "quillmere_api_client/model/top_up_init_response.h"
#include "quillmere_api_client/model/wallet_balance.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

class WalletController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        QString spaceId; // empty: the personal space
        std::function<QCoro::Task<std::optional<qm::api::WalletBalance>>(QString spaceId)> balance;
        std::function<QCoro::Task<std::optional<qm::api::TopUpInitResponse>>(QString spaceId,
                                                                             qint64 amountMinor)>
            startTopUp;
        std::function<QCoro::Task<qm::api::SpaceDetail>()> personalSpace;
        std::function<QCoro::Task<bool>(QString address)> openExternal;

        // WalletService (registered by the binding), SpaceService and the system browser.
        static Deps fromRegistry(ServiceRegistry& registry, QString spaceId);
    };

    static inline const QString checkoutFailed =
        QStringLiteral("Could not start checkout. Please try again.");
    static inline const QString checkoutNotOpened =
        QStringLiteral("The checkout page could not be opened. Please try again.");
    // The top-up packs in hundredths of a naira, in order.
    static const std::vector<qint64>& packs();
    // "₦1000" for 100000.
    static QString packLabel(qint64 amountMinor);
    // "₦" + the balance with two decimals, from whole hundredths: "₦0.05", "₦-0.05".
    static QString formatBalance(qint64 balanceMinor);

    explicit WalletController(Deps deps);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<qint64> balanceMinor{0};
    Rx<bool> toppingUp{false};
    Rx<std::optional<QString>> topUpError{std::nullopt};
    Rx<bool> awaitingPayment{false};
    // The space whose wallet is shown, once known; the packs need it.
    Rx<std::optional<QString>> spaceId{std::nullopt};

    QString formattedBalance() const { return formatBalance(balanceMinor.value()); }
    bool packsEnabled() const { return !toppingUp.value() && spaceId.value().has_value(); }

    void onInit() override;
    [[nodiscard]] Job<> loadBalance();
    [[nodiscard]] Job<> startTopUp(qint64 amountMinor);
    [[nodiscard]] Job<> refreshAfterPayment();

    void reload() { launch(loadBalance()); }
    void topUp(qint64 amountMinor) { launch(startTopUp(amountMinor)); }
    void refreshPaid() { launch(refreshAfterPayment()); }

private:
    Deps _deps;
    quint64 _loads = 0;
};

} // namespace qm
