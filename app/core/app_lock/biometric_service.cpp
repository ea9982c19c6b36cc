#include "app/core/app_lock/biometric_service.h"

#include <exception>

namespace qm {

AppLockPlatform AppLockPlatform::current()
{
#if defined(Q_OS_WIN)
    return AppLockPlatform{.supportsLock = true, .isWindows = true};
#else
    return AppLockPlatform{.supportsLock = true, .isWindows = false};
#endif
}

BiometricService::BiometricService(std::shared_ptr<LocalAuthenticator> authenticator,
                                   AppLockPlatform platform)
    : _authenticator(authenticator ? std::move(authenticator)
                                   : std::make_shared<UnavailableLocalAuthenticator>()),
      _platform(platform)
{}

QCoro::Task<bool> BiometricService::availableOn(std::shared_ptr<LocalAuthenticator> authenticator)
{
    try {
        if (!co_await authenticator->isDeviceSupported()) co_return false;
        if (!co_await authenticator->canCheckBiometrics()) co_return false;
        const QList<BiometricKind> kinds = co_await authenticator->enrolledBiometrics();
        co_return !kinds.isEmpty();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> BiometricService::authenticateOn(std::shared_ptr<LocalAuthenticator> authenticator,
                                                   QString reason, LocalAuthOptions options)
{
    try {
        co_return co_await authenticator->authenticate(std::move(reason), options);
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> BiometricService::isAvailable() { return availableOn(_authenticator); }

QCoro::Task<bool> BiometricService::authenticate(QString reason)
{
    LocalAuthOptions options;
    options.useErrorDialogs = true;
    options.stickyAuth = true;
    options.sensitiveTransaction = true;
    options.biometricOnly = !_platform.isWindows;
    return authenticateOn(_authenticator, std::move(reason), options);
}

} // namespace qm
