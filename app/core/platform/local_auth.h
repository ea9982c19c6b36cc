#pragma once
// LocalAuthenticator: the platform's local user check (Windows Hello on Windows).
//
//   std::shared_ptr<qm::LocalAuthenticator> auth = qm::makePlatformLocalAuthenticator();
//   if (co_await auth->isDeviceSupported() && co_await auth->canCheckBiometrics()) ...
//   bool passed = co_await auth->authenticate(u"Unlock Quillmere"_s, options);
//
// Every operation may fail with LocalAuthError (a platform error); callers decide what a failure
// means. Implementations:
//   - FunctionTableLocalAuthenticator (local_auth_table.h): portable logic over a small table of
//     C functions; the Windows table (win/windows_hello_local_auth.*) is thin code over Windows
//     Hello's user-consent verifier;
//   - UnavailableLocalAuthenticator: platforms without a local check; says so honestly;
//   - tests use a fake of their own.
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

namespace qm {

// The platform could not answer.
class LocalAuthError : public std::runtime_error
{
public:
    explicit LocalAuthError(const std::string& what) : std::runtime_error(what) {}
};

enum class BiometricKind { face, fingerprint, iris, weak, strong };

struct LocalAuthOptions
{
    // The platform shows its own error dialogs.
    bool useErrorDialogs = true;
    // The request survives the application going to the background and resumes on return.
    bool stickyAuth = true;
    // The request is a sensitive transaction.
    bool sensitiveTransaction = true;
    // Only biometrics may be used (no device PIN or password).
    bool biometricOnly = false;
};

class LocalAuthenticator
{
public:
    virtual ~LocalAuthenticator() = default;
    // The device has a local-authentication facility at all.
    [[nodiscard]] virtual QCoro::Task<bool> isDeviceSupported() = 0;
    // It can check biometrics now.
    [[nodiscard]] virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    // The enrolled biometric kinds.
    [[nodiscard]] virtual QCoro::Task<QList<BiometricKind>> enrolledBiometrics() = 0;
    // Shows the platform's check with `reason`; true when the user passed.
    [[nodiscard]] virtual QCoro::Task<bool> authenticate(QString reason, LocalAuthOptions options) = 0;
};

// No local authentication on this platform: every question answers no.
class UnavailableLocalAuthenticator final : public LocalAuthenticator
{
public:
    [[nodiscard]] QCoro::Task<bool> isDeviceSupported() override;
    [[nodiscard]] QCoro::Task<bool> canCheckBiometrics() override;
    [[nodiscard]] QCoro::Task<QList<BiometricKind>> enrolledBiometrics() override;
    [[nodiscard]] QCoro::Task<bool> authenticate(QString reason, LocalAuthOptions options) override;
};

// The implementation for the running platform (the unavailable one where there is none).
std::shared_ptr<LocalAuthenticator> makePlatformLocalAuthenticator();

} // namespace qm
