#include "app/features/privacy/controllers/privacy_controller.h"

#include "app/core/app_lock/app_lock_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/http/secure_address.h"
#include "app/core/organisation/people/privacy_service.h"
#include "app/core/platform/url_launcher_adapter.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/updater/installer_download.h"
#include "platform/state/registry.h"
#include "format/word_table.h"

#include <QLoggingCategory>
#include <QUrl>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcPrivacy, "PrivacyController")

QCoro::Task<> privacycForgetLocally(std::shared_ptr<TokenStorageService> tokens,
                                    std::shared_ptr<AppLockService> lock)
{
    std::exception_ptr failure;
    if (tokens) {
        try {
            co_await tokens->clear();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (lock) {
        lock->forget(std::nullopt);
        co_await lock->takeOfferFor(std::nullopt);
    }
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<bool> privacycOpen(QString address)
{
    UrlLauncherAdapter launcher;
    co_return co_await launcher.openExternal(std::move(address));
}

} // namespace

PrivacyController::Deps PrivacyController::Deps::fromRegistry(ServiceRegistry& registry)
{
    Deps deps;
    const auto privacy = registry.find<PrivacyService>();
    deps.listExports = [privacy] { return privacy->listExports(); };
    deps.requestExport = [privacy] { return privacy->requestExport(); };
    // The server's erasure alone: the session is ended apart, so its failure cannot hide it.
    const auto eraser = std::make_shared<PrivacyService>(registry.find<qm::api::PrivacyApi>(),
                                                         registry.find<qm::api::UsersApi>(), nullptr);
    deps.eraseOnServer = [eraser] { return eraser->eraseAccount(); };
    const auto auth = registry.find<AuthService>();
    deps.endSession = [auth] { return auth->endErasedSession(); };
    const auto tokens = registry.findOrNull<TokenStorageService>();
    const auto lock = registry.findOrNull<AppLockService>();
    deps.forgetLocally = [tokens, lock] { return privacycForgetLocally(tokens, lock); };
    deps.openExternal = [](QString address) { return privacycOpen(std::move(address)); };
    deps.allowLoopbackDownloads = serviceOnLoopback();
    return deps;
}

PrivacyController::PrivacyController(Deps deps) : _deps(std::move(deps)) {}

void PrivacyController::onInit() { launch(loadExports()); }

Job<> PrivacyController::loadExports()
{
    loading.set(true);
    loadError.set(std::nullopt);
    try {
        exports.set(co_await _deps.listExports());
    } catch (...) {
        loadError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> PrivacyController::requestExport()
{
    if (requesting.peek()) co_return;
    requesting.set(true);
    requestError.set(std::nullopt);
    bool sent = false;
    try {
        co_await _deps.requestExport();
        sent = true;
    } catch (...) {
        requestError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (sent) co_await loadExports();
    requesting.set(false);
}

Job<> PrivacyController::eraseAccount()
{
    if (erasing.peek() || erased.peek()) co_return;
    erasing.set(true);
    eraseError.set(std::nullopt);
    try {
        co_await _deps.eraseOnServer();
    } catch (...) {
        eraseError.set(ApiErrorMapper::map(std::current_exception()).message);
        erasing.set(false);
        co_return;
    }
    // The account is gone on the server: whatever happens below, this device signs out.
    std::exception_ptr ended;
    try {
        if (_deps.endSession) co_await _deps.endSession();
    } catch (...) {
        ended = std::current_exception();
    }
    if (ended)
        qCWarning(lcPrivacy) << "Ending the erased session failed; dropping it on this device:"
                             << ApiErrorMapper::logSummary(ended);
    // Also after a clean end: an app-lock offer left from an earlier sign-out goes with it.
    std::exception_ptr forgotten;
    try {
        if (_deps.forgetLocally) co_await _deps.forgetLocally();
    } catch (...) {
        forgotten = std::current_exception();
    }
    if (forgotten)
        qCWarning(lcPrivacy) << "Could not drop everything of the erased session yet:"
                             << ApiErrorMapper::logSummary(forgotten);
    erasing.set(false);
    erased.set(true);
}

Job<> PrivacyController::confirmAndEraseJob()
{
    if (erasing.peek() || !_deps.confirmErase) co_return;
    const std::optional<bool> sure = co_await _deps.confirmErase();
    if (!sure || !*sure) co_return;
    co_await eraseAccount();
}

Job<> PrivacyController::openDownload(QString address)
{
    if (!isOpenableDownload(address, _deps.allowLoopbackDownloads) || !_deps.openExternal) co_return;
    try {
        co_await _deps.openExternal(address);
    } catch (...) {
        qCWarning(lcPrivacy) << "The download link could not be opened";
    }
}

bool PrivacyController::isOpenableDownload(const QString& address, bool allowLoopback)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && isAllowedDownloadUrl(url, allowLoopback);
}

QString PrivacyController::statusLabel(const std::optional<QString>& status)
{
    if (!status) return QStringLiteral("—");
    if (*status == QLatin1String("PENDING") || *status == QLatin1String("RUNNING"))
        return QStringLiteral("Preparing your copy…");
    if (*status == QLatin1String("READY")) return QStringLiteral("Ready to download");
    if (*status == QLatin1String("EXPIRED")) return QStringLiteral("Expired — request a new copy");
    if (*status == QLatin1String("FAILED")) return QStringLiteral("Could not be prepared");
    return WordTable::plainWords(*status); // a state of a newer server in plain words, never its key
}

} // namespace qm
