#pragma once
// PrivacyView: the page "/home/settings/privacy", "Privacy & data": the draft note, the user's
// data exports with their download links, the privacy notice and the erasure of the account.
// Leaves for "/login" (the whole stack replaced) once the account is erased.
//
// Keys: "privacy-list", "privacy-request", "privacy-request-error", "privacy-loading",
// "privacy-load-error", "privacy-retry", "privacy-empty", "privacy-exports",
// "privacy-export-<n>", "privacy-export-status-<n>", "privacy-download-<n>", "privacy-notice",
// "privacy-erase", "privacy-erase-error"; the confirmation: "privacy-erase-dialog",
// "privacy-erase-cancel", "privacy-erase-confirm".
#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

namespace qm {

struct RouteContext;

class Navigator;
class PrivacyController;

// "Erase your account?": true for "Erase everything", false for "Cancel", none when dismissed.
[[nodiscard]] QCoro::Task<std::optional<bool>> showEraseConfirmation();

class PrivacyView : public QWidget
{
    Q_OBJECT
public:
    explicit PrivacyView(const RouteContext& route, QWidget* parent = nullptr);
    PrivacyView(std::shared_ptr<PrivacyController> controller, Navigator* navigator,
                QWidget* parent = nullptr);

private:
    std::shared_ptr<PrivacyController> _controller;
};

} // namespace qm
