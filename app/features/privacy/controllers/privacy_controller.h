#pragma once
// PrivacyController: the page "/home/settings/privacy": the user's data exports (list, a new
// request, the download link in the system browser) and the erasure of the account.
//
// A failed load of the export list keeps its sentence in `loadError`, and the page shows it with
// "Retry" instead of claiming there are no requests. The erasure is two steps awaited apart: the
// server's erasure, then the end of the session on this device. Once the server has erased the
// account, the page always leaves for "/login": when ending the session fails, the tokens, the
// app-lock record and any app-lock offer are dropped here instead, so nothing of the erased
// account stays signed in. A download address is opened only when it is https (http on a
// loopback host only when the service itself is on one, as in development builds).
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/data_export_status.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

// One section of the privacy notice: its title and its paragraphs.
struct PrivacySection
{
    QString title;
    QStringList paragraphs;
};

class PrivacyController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<std::vector<qm::api::DataExportStatus>>()> listExports;
        std::function<QCoro::Task<std::optional<qm::api::DataExportStatus>>()> requestExport;
        // DELETE "/api/v1/users/me?confirm=ERASE" only.
        std::function<QCoro::Task<>()> eraseOnServer;
        // AuthService.endErasedSession.
        std::function<QCoro::Task<>()> endSession;
        // When endSession failed: drop the tokens, the lock record and the lock offer here.
        std::function<QCoro::Task<>()> forgetLocally;
        // Opens an address in the system browser; false when it was not opened.
        std::function<QCoro::Task<bool>(QString address)> openExternal;
        bool allowLoopbackDownloads = false;
        // The "Erase your account?" question: true to erase.
        std::function<QCoro::Task<std::optional<bool>>()> confirmErase;

        static Deps fromRegistry(ServiceRegistry& registry);
    };

    explicit PrivacyController(Deps deps);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> loadError{std::nullopt};
    Rx<std::vector<qm::api::DataExportStatus>> exports{{}};
    Rx<bool> requesting{false};
    Rx<std::optional<QString>> requestError{std::nullopt};
    Rx<bool> erasing{false};
    Rx<std::optional<QString>> eraseError{std::nullopt};
    Rx<bool> erased{false};

    void onInit() override;

    [[nodiscard]] Job<> loadExports();
    [[nodiscard]] Job<> requestExport();
    [[nodiscard]] Job<> eraseAccount();
    [[nodiscard]] Job<> openDownload(QString address);

    void reload() { launch(loadExports()); }
    void startRequest() { launch(requestExport()); }
    void startErase() { launch(eraseAccount()); }
    void download(const QString& address) { launch(openDownload(address)); }
    // Asks first; only "Erase everything" erases.
    void confirmAndErase() { launch(confirmAndEraseJob()); }
    [[nodiscard]] Job<> confirmAndEraseJob();

    // Whether a download address from the server may be opened.
    static bool isOpenableDownload(const QString& address, bool allowLoopback);
    // The label of an export's status.
    static QString statusLabel(const std::optional<QString>& status);
    // The privacy notice, in order.
    static const std::vector<PrivacySection>& notice();

private:
    Deps _deps;
};

} // namespace qm
