#pragma once
// The update prompt: a dialog over the current page that names the new version, shows its
// release notes and follows the download, the digest check and the start of the installer.
//
//   co_await qm::showUpdateDialog(updates, status == qm::UpdateStatus::mandatory);
//
// An available update can be put off ("Later", Escape, a click outside); a mandatory one
// cannot: it stays until the installer starts, offering "Retry" after a failure. The dialog
// follows the service's status, progress and error.
#include "app/core/updater/update_service.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class QLoggingCategory;
class QVBoxLayout;

namespace qm {

class QMButton;
class QMLabel;
class QMProgressBar;

// Completes when the dialog closes.
[[nodiscard]] QCoro::Task<> showUpdateDialog(std::shared_ptr<UpdateService> service, bool mandatory);

// Asks the registered update service for news and shows the prompt when an update is available
// or mandatory; a failed check is logged in `log` and goes no further. Nothing without a service.
[[nodiscard]] QCoro::Task<> checkForUpdateAndPrompt(const QLoggingCategory* log);

// The dialog's content.
class UpdateDialogView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString availableTitle = QStringLiteral("Update available");
    static inline const QString requiredTitle = QStringLiteral("Update required");
    static constexpr int maxWidth = 440;

    UpdateDialogView(std::shared_ptr<UpdateService> service, bool mandatory, std::function<void()> onLater,
                     QWidget* parent = nullptr);

    // The status line for the service's current state (empty: none).
    static QString statusLine(UpdateStatus status, double progress, const std::optional<QString>& error);
    static bool isBusy(UpdateStatus status);

protected:
    // The dialog paints its own surface, so it follows the light or dark theme.
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::shared_ptr<UpdateService> _service;
    bool _mandatory;
    QMLabel* _version = nullptr;
    QMLabel* _notes = nullptr;
    QMLabel* _status = nullptr;
    QMProgressBar* _progress = nullptr;
    QMButton* _later = nullptr;
    QMButton* _primary = nullptr;
};

} // namespace qm
