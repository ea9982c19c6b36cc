#pragma once
// FunctionTableLocalAuthenticator: the logic of a platform's local check over a small table of
// C functions, so that the platform's own code stays thin and this logic runs in tests anywhere.
//
// The table (local_auth_functions.h) speaks the terms of a user-consent verifier (Windows
// Hello). Its functions may block (the verification until the user answers), so they run on a
// worker thread and must be callable from any thread.
//
// Mapping:
//   isDeviceSupported    availability is anything but deviceNotPresent
//   canCheckBiometrics   availability is available
//   enrolledBiometrics   [strong] when available, otherwise empty
//   authenticate         verified gives true, every other result false; a negative value fails
//                        with LocalAuthError. The verifier offers the user its own methods,
//                        so a request limited to biometrics is still passed to it as it is.
#include "app/core/platform/local_auth.h"
#include "app/core/platform/local_auth_functions.h"

#include <functional>

namespace qm {

enum class LocalAuthAvailability : int {
    available = QM_LOCAL_AUTH_AVAILABILITY_AVAILABLE,
    deviceNotPresent = QM_LOCAL_AUTH_AVAILABILITY_DEVICE_NOT_PRESENT,
    notConfiguredForUser = QM_LOCAL_AUTH_AVAILABILITY_NOT_CONFIGURED_FOR_USER,
    disabledByPolicy = QM_LOCAL_AUTH_AVAILABILITY_DISABLED_BY_POLICY,
    deviceBusy = QM_LOCAL_AUTH_AVAILABILITY_DEVICE_BUSY,
};

enum class LocalAuthVerification : int {
    verified = QM_LOCAL_AUTH_VERIFICATION_VERIFIED,
    deviceNotPresent = QM_LOCAL_AUTH_VERIFICATION_DEVICE_NOT_PRESENT,
    notConfiguredForUser = QM_LOCAL_AUTH_VERIFICATION_NOT_CONFIGURED_FOR_USER,
    disabledByPolicy = QM_LOCAL_AUTH_VERIFICATION_DISABLED_BY_POLICY,
    deviceBusy = QM_LOCAL_AUTH_VERIFICATION_DEVICE_BUSY,
    retriesExhausted = QM_LOCAL_AUTH_VERIFICATION_RETRIES_EXHAUSTED,
    canceled = QM_LOCAL_AUTH_VERIFICATION_CANCELED,
};

class FunctionTableLocalAuthenticator final : public LocalAuthenticator
{
public:
    // `table` must stay valid for the authenticator's lifetime and that of its running calls;
    // a table with a missing function fails each call that needs it with LocalAuthError.
    explicit FunctionTableLocalAuthenticator(QmLocalAuthTable table);

    [[nodiscard]] QCoro::Task<bool> isDeviceSupported() override;
    [[nodiscard]] QCoro::Task<bool> canCheckBiometrics() override;
    [[nodiscard]] QCoro::Task<QList<BiometricKind>> enrolledBiometrics() override;
    [[nodiscard]] QCoro::Task<bool> authenticate(QString reason, LocalAuthOptions options) override;

private:
    [[nodiscard]] static QCoro::Task<int> availabilityOn(QmLocalAuthTable table);
    [[nodiscard]] static QCoro::Task<int> verificationOn(QmLocalAuthTable table, QString message);

    QmLocalAuthTable _table;
};

} // namespace qm
