#include "app/core/app_lock/app_lock_controller.h"

#include "app/core/app_lock/pin_entry.h"

#include "app/core/app_lock/app_lock_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

#include <utility>

namespace qm {

// Kept out of the anonymous namespace: it lives in coroutine frames.
namespace app_lock_detail {

// Clears the sign-out flag when the sign-out ends, however it ends.
struct LockSigningOutScope
{
    Rx<bool>& flag;
    ~LockSigningOutScope() { flag.set(false); }
};

} // namespace app_lock_detail

using app_lock_detail::LockSigningOutScope;
using LockBusyScope = PinEntry<LockStep>::BusyScope;

namespace {

Q_LOGGING_CATEGORY(lcAppLockController, "AppLockController")

const QString kWindowsHelloName = QStringLiteral("Windows Hello");

// Overwrites the characters before the text goes, so the PIN does not linger in freed memory.
QCoro::Task<bool> lockNoLogout() { co_return false; }

} // namespace

QString lockStepName(LockStep step)
{
    switch (step) {
    case LockStep::unlock:
        return QStringLiteral("unlock");
    case LockStep::choosePin:
        return QStringLiteral("choosePin");
    case LockStep::confirmPin:
        return QStringLiteral("confirmPin");
    }
    return {};
}

QString wrongPinMessage(int triesLeft)
{
    if (triesLeft == 1) return QStringLiteral("Wrong PIN. One more wrong PIN signs you out.");
    return QStringLiteral("Wrong PIN. ") + QString::number(triesLeft) + QStringLiteral(" tries left.");
}

AppLockController::Deps AppLockController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    Deps deps;
    deps.lock = where.find<AppLockService>();
    if (auto auth = where.findOrNull<AuthService>()) {
        deps.logout = [auth] { return auth->logout(); };
        deps.setSessionEndedNotice = [auth](std::optional<QString> text) {
            auth->setSessionEndedNotice(std::move(text));
        };
        deps.displayName = [auth]() -> std::optional<QString> {
            const auto& profile = auth->cachedProfile().value();
            if (!profile || !profile->displayName || profile->displayName->trimmed().isEmpty())
                return std::nullopt;
            return profile->displayName;
        };
    }
    deps.offAllNamed = [](const QString& route) {
        // Under the lock screen no page can ask: the sign-out leaves without leave checks.
        if (Navigator* navigator = Navigator::instance())
            navigator->replaceAll(route, QVariant(), LeaveChecks::skip);
    };
    return deps;
}

AppLockController::AppLockController(Deps deps)
    : _deps(std::move(deps)),
      hasPin([this] {
          _deps.lock->record.value();
          return _deps.lock->hasPin();
      }),
      name([this]() -> std::optional<QString> {
          if (!_deps.displayName) return std::nullopt;
          return _deps.displayName();
      }),
      prompt([this]() -> QString {
          switch (step.value()) {
          case LockStep::confirmPin:
              return QStringLiteral("Type the same PIN once more.");
          case LockStep::choosePin:
              return QStringLiteral(
                  "Windows Hello no longer opens the lock. Choose a PIN of 4 to 6 digits to use instead.");
          case LockStep::unlock:
              break;
          }
          if (hasPin.value()) return QStringLiteral("Enter your PIN to continue.");
          if (!biometricsReady.value()) return QStringLiteral("Sign in with your password to continue.");
          return QStringLiteral("Use ") + kWindowsHelloName +
                                QStringLiteral(", or sign in with your password.");
      }),
      pinFieldKey([this]() -> QString {
          return QStringLiteral("lock-pin-") + lockStepName(step.value()) + QLatin1Char('-') +
                                QString::number(attempt.value());
      })
{
    if (!_deps.lock) throw std::invalid_argument("AppLockController needs the app lock service");
    if (!_deps.logout) _deps.logout = &lockNoLogout;
}

AppLockController::~AppLockController() = default;

void AppLockController::onInit()
{
    _deps.lock->locked.subscribe(lifetime(), [this](const bool& on) {
        if (on)
            lockedNow();
        else
            clearFirstPin();
    });
    if (_deps.lock->locked.peek()) lockedNow();
}

void AppLockController::onClose() { clearFirstPin(); }

void AppLockController::clearFirstPin() { _entry.dropFirst(); }

void AppLockController::lockedNow()
{
    ++_engagements;
    step.set(LockStep::unlock);
    error.set(std::nullopt);
    clearFirstPin();
    nextAttempt();
    biometricsReady.set(false);
    if (_deps.lock->offersBiometrics())
        launch(readBiometricsReady(_engagements), lcAppLockController(),
               QStringLiteral("Windows Hello readiness"));
}

Job<> AppLockController::readBiometricsReady(quint64 engagement)
{
    std::shared_ptr<AppLockService> lock = _deps.lock;
    auto ready = lock->biometricsReady();
    const bool answer = co_await std::move(ready);
    // A later engagement asks again for itself.
    if (engagement != _engagements) co_return;
    biometricsReady.set(answer && lock->offersBiometrics());
}

// ---- the PIN field --------------------------------------------------------------------------

void AppLockController::submitPin(QString pin)
{
    if (!_entry.begin()) return;
    launch(runSubmit(std::move(pin)), lcAppLockController(), QStringLiteral("PIN step"));
}

Job<> AppLockController::runSubmit(QString pin)
{
    LockBusyScope guard{busy};
    switch (step.peek()) {
    case LockStep::unlock: {
        auto check = checkPin(std::move(pin));
        co_await std::move(check);
        break;
    }
    case LockStep::choosePin:
        _entry.choose(pin);
        break;
    case LockStep::confirmPin: {
        auto confirm = confirmPin(std::move(pin));
        co_await std::move(confirm);
        break;
    }
    }
}

Job<> AppLockController::checkPin(QString pin)
{
    std::shared_ptr<AppLockService> lock = _deps.lock;
    auto check = lock->checkPin(std::move(pin));
    const PinCheckResult result = co_await std::move(check);
    switch (result.check) {
    case PinCheck::right:
        // The service has unlocked; the gate takes the screen away.
        break;
    case PinCheck::tooManyTries: {
        auto out = signOut(lockoutNotice);
        co_await std::move(out);
        break;
    }
    case PinCheck::wrong:
    case PinCheck::couldNotCheck:
        _entry.refuseCheck(result);
        break;
    }
}

Job<> AppLockController::confirmPin(QString pin)
{
    std::shared_ptr<AppLockService> lock = _deps.lock;
    if (!_entry.confirms(pin)) co_return;
    // The Windows Hello confirmation that led to the new PIN must still be current; a sign-out
    // or a reload in between ends it.
    if (!lock->confirmationArmed()) {
        pin.fill(QChar(u'0'));
        _entry.restart(LockStep::unlock, confirmationExpiredMessage);
        co_return;
    }
    auto change = lock->changePin(std::move(pin));
    const bool saved = co_await std::move(change);
    if (!saved) {
        // Nothing opens without the saved PIN; the user may confirm again.
        _entry.refuse(saveFailedMessage);
        co_return;
    }
    clearFirstPin();
    lock->openAfterConfirmation();
    if (lock->locked.peek()) {
        // The confirmation moved on meanwhile: the lock stays, and the new PIN opens it.
        step.set(LockStep::unlock);
        nextAttempt();
    }
}

// ---- Windows Hello --------------------------------------------------------------------------

void AppLockController::useBiometrics()
{
    if (!_entry.begin()) return;
    launch(runBiometrics(), lcAppLockController(), QStringLiteral("Windows Hello"));
}

Job<> AppLockController::runBiometrics()
{
    LockBusyScope guard{busy};
    std::shared_ptr<AppLockService> lock = _deps.lock;
    auto confirm = lock->confirmWithBiometrics();
    const bool confirmed = co_await std::move(confirm);
    if (!confirmed) {
        error.set(lock->hasPin() ? notRecognisedWithPin : notRecognisedWithoutPin);
        co_return;
    }
    if (!lock->hasPin()) {
        step.set(LockStep::choosePin);
        nextAttempt();
        co_return;
    }
    lock->openAfterConfirmation();
}

// ---- the ways out ---------------------------------------------------------------------------

void AppLockController::turnLockOff()
{
    if (!_entry.begin()) return;
    launch(runTurnOff(), lcAppLockController(), QStringLiteral("turning the lock off"));
}

Job<> AppLockController::runTurnOff()
{
    LockBusyScope guard{busy};
    std::shared_ptr<AppLockService> lock = _deps.lock;
    // Only the Windows Hello confirmation that led to this step may switch the lock off.
    if (!lock->confirmationArmed()) {
        _entry.restart(LockStep::unlock, confirmationExpiredMessage);
        co_return;
    }
    auto off = lock->turnOff();
    const bool saved = co_await std::move(off);
    if (!saved) {
        _entry.refuse(turnOffFailedMessage);
        co_return;
    }
    clearFirstPin();
}

void AppLockController::usePasswordInstead()
{
    if (busy.peek()) return;
    launch(signOut(std::nullopt), lcAppLockController(), QStringLiteral("sign-out from the lock screen"));
}

Job<> AppLockController::signOut(std::optional<QString> notice)
{
    busy.set(true);
    LockBusyScope guard{busy};
    signingOut.set(true);
    LockSigningOutScope covering{signingOut};
    bool signedOut = false;
    try {
        auto out = _deps.logout();
        signedOut = co_await std::move(out);
    } catch (...) {
        error.set(signOutFailedMessage);
        throw;
    }
    // A newer sign-in stepped in: it is not this screen's to end.
    if (!signedOut) co_return;
    if (notice && _deps.setSessionEndedNotice) _deps.setSessionEndedNotice(notice);
    if (_deps.offAllNamed) _deps.offAllNamed(Routes::login);
}

} // namespace qm
