#include "app/core/platform/local_auth.h"

#include "app/core/platform/local_auth_table.h"

#if defined(Q_OS_WIN)
#include "app/core/platform/win/windows_hello_local_auth.h"
#endif

namespace qm {

QCoro::Task<bool> UnavailableLocalAuthenticator::isDeviceSupported() { co_return false; }

QCoro::Task<bool> UnavailableLocalAuthenticator::canCheckBiometrics() { co_return false; }

QCoro::Task<QList<BiometricKind>> UnavailableLocalAuthenticator::enrolledBiometrics()
{
    co_return QList<BiometricKind>{};
}

QCoro::Task<bool> UnavailableLocalAuthenticator::authenticate(QString, LocalAuthOptions) { co_return false; }

std::shared_ptr<LocalAuthenticator> makePlatformLocalAuthenticator()
{
#if defined(Q_OS_WIN)
    return std::make_shared<FunctionTableLocalAuthenticator>(qmWindowsHelloTable());
#else
    return std::make_shared<UnavailableLocalAuthenticator>();
#endif
}

} // namespace qm
