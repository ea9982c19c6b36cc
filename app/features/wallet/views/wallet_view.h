#pragma once
// WalletView: the page "/home/wallet", "Credits": the balance card, the "Finished paying?" card
// once a checkout page was opened, the four top-up packs and what credits are for.
//
// Keys: "wallet-list", "wallet-refresh", "wallet-balance-card", "wallet-balance-spinner",
// "wallet-balance", "wallet-balance-error", "wallet-retry", "wallet-awaiting",
// "wallet-refresh-balance", "wallet-pack-<amount in hundredths>", "wallet-topup-error".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class WalletController;

class WalletView : public QWidget
{
    Q_OBJECT
public:
    explicit WalletView(const RouteContext& route, QWidget* parent = nullptr);
    explicit WalletView(std::shared_ptr<WalletController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<WalletController> _controller;
};

} // namespace qm
