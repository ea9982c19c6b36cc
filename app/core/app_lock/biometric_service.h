#pragma once
// BiometricService: the platform's local check (Windows Hello on Windows), as two questions that
// never fail. AppLockPlatform: what the app lock can use on the running platform.
//
//   qm::BiometricService bio(qm::makePlatformLocalAuthenticator(), qm::AppLockPlatform::current());
//   if (co_await bio.isAvailable()) ...
//   bool passed = co_await bio.authenticate(qm::BiometricService::unlockReason);
//
// isAvailable asks, stopping at the first no: is local authentication supported, can it check
// biometrics, which kinds are enrolled (true when at least one). authenticate asks with the
// platform's own error dialogs, a request that survives going to the background, marked as a
// sensitive transaction, and limited to biometrics everywhere except on Windows (where Windows
// Hello may use any of its methods). Every failure of the platform gives false and logs nothing.
#include "app/core/platform/local_auth.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace qm {

// Facts of the platform the app lock runs on; injected, so tests run the Windows branches.
struct AppLockPlatform
{
    // The app lock can be offered here.
    bool supportsLock = false;
    // The biometric check is Windows Hello.
    bool isWindows = false;

    bool operator==(const AppLockPlatform&) const = default;

    // The running platform: the PIN lock is offered on every desktop platform the client is
    // built for; isWindows only on Windows.
    static AppLockPlatform current();
};

class BiometricService
{
public:
    static inline const QString unlockReason = QStringLiteral("Unlock Quillmere");
    static inline const QString signInReason = QStringLiteral("Sign in to Quillmere");
    static inline const QString confirmReason = QStringLiteral("Confirm your fingerprint");

    // A null authenticator counts as a platform without local authentication.
    BiometricService(std::shared_ptr<LocalAuthenticator> authenticator, AppLockPlatform platform);
    virtual ~BiometricService() = default;

    [[nodiscard]] virtual QCoro::Task<bool> isAvailable();
    [[nodiscard]] virtual QCoro::Task<bool> authenticate(QString reason);

private:
    [[nodiscard]] static QCoro::Task<bool> availableOn(std::shared_ptr<LocalAuthenticator> authenticator);
    [[nodiscard]] static QCoro::Task<bool> authenticateOn(std::shared_ptr<LocalAuthenticator> authenticator,
                                                          QString reason, LocalAuthOptions options);

    std::shared_ptr<LocalAuthenticator> _authenticator;
    AppLockPlatform _platform;
};

} // namespace qm
