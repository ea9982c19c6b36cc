#pragma once
// AccountSecurityView: the page "/home/account", "Account & security": a spinner while the
// first load runs, then the hub's cards in a scrolling list (see AccountSecurityController).
//
// Keys: "account-spinner", "account-list", "account-profile", "account-name", "account-email",
// "name-visibility-row", "name-visibility-new", "account-text-size", "account-app-text-size",
// "account-chat-storage", "account-read-receipts", "account-read-receipts-switch",
// "account-chat-policy", "account-privacy-heading", "account-credits", "account-privacy",
// "account-enrolments", "account-provider-classes", "account-institutions", "account-version",
// "account-check-updates", "account-app-lock-card", "account-app-lock-switch",
// "account-lock-after", "account-change-pin", "account-fingerprint-card",
// "account-fingerprint-switch"; the "Lock after" dialog: "lock-after-dialog",
// "lock-after-<minutes>".
#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

namespace qm {

struct RouteContext;

class AccountSecurityController;

// The "Lock after" choice: 1, 5, 10, 30 or 60 minutes, the current one marked; none when the
// dialog closed without a choice.
[[nodiscard]] QCoro::Task<std::optional<int>> showLockAfterDialog(int current);

class AccountSecurityView : public QWidget
{
    Q_OBJECT
public:
    explicit AccountSecurityView(const RouteContext& route, QWidget* parent = nullptr);
    explicit AccountSecurityView(std::shared_ptr<AccountSecurityController> controller,
                                 class ServiceRegistry* registry = nullptr, QWidget* parent = nullptr);

private:
    std::shared_ptr<AccountSecurityController> _controller;
};

} // namespace qm
