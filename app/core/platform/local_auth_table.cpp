#include "app/core/platform/local_auth_table.h"

#include "app/core/app_lock/pin_hasher.h"

#include <string>

namespace qm {

namespace {

int checkedAnswer(int answer, const char* what)
{
    if (answer < 0)
        throw LocalAuthError(std::string("The platform could not ") + what + " (" + std::to_string(answer) +
                             ")");
    return answer;
}

} // namespace

FunctionTableLocalAuthenticator::FunctionTableLocalAuthenticator(QmLocalAuthTable table) : _table(table) {}

QCoro::Task<int> FunctionTableLocalAuthenticator::availabilityOn(QmLocalAuthTable table)
{
    if (!table.checkAvailability) throw LocalAuthError("No availability check on this platform");
    WorkerCall<int> answer{[table] { return table.checkAvailability(table.context); }};
    const int value = co_await answer;
    co_return checkedAnswer(value, "tell whether it can check the user");
}

QCoro::Task<int> FunctionTableLocalAuthenticator::verificationOn(QmLocalAuthTable table, QString message)
{
    if (!table.requestVerification) throw LocalAuthError("No user check on this platform");
    WorkerCall<int> answer{[table, message = std::move(message)] {
        return table.requestVerification(table.context, reinterpret_cast<const char16_t*>(message.utf16()));
    }};
    const int value = co_await answer;
    co_return checkedAnswer(value, "check the user");
}

QCoro::Task<bool> FunctionTableLocalAuthenticator::isDeviceSupported()
{
    const int availability = co_await availabilityOn(_table);
    co_return availability != int(LocalAuthAvailability::deviceNotPresent);
}

QCoro::Task<bool> FunctionTableLocalAuthenticator::canCheckBiometrics()
{
    const int availability = co_await availabilityOn(_table);
    co_return availability == int(LocalAuthAvailability::available);
}

QCoro::Task<QList<BiometricKind>> FunctionTableLocalAuthenticator::enrolledBiometrics()
{
    const int availability = co_await availabilityOn(_table);
    if (availability != int(LocalAuthAvailability::available)) co_return QList<BiometricKind>{};
    co_return QList<BiometricKind>{BiometricKind::strong};
}

QCoro::Task<bool> FunctionTableLocalAuthenticator::authenticate(QString reason, LocalAuthOptions)
{
    const int result = co_await verificationOn(_table, std::move(reason));
    co_return result == int(LocalAuthVerification::verified);
}

} // namespace qm
