#include "app/features/app_lock/controllers/app_lock_pin_controller.h"

#include "app/core/app_lock/pin_entry.h"

#include "app/core/app_lock/app_lock_controller.h"
#include "app/core/app_lock/app_lock_service.h"
#include "app/core/app_lock/pin_hasher.h"
#include "app/core/common/notice_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <exception>
#include <stdexcept>
#include <utility>

namespace qm {

using PinBusyScope = PinEntry<AppLockPinStep>::BusyScope;

namespace {

Q_LOGGING_CATEGORY(lcAppLockPin, "AppLockPinController")

QCoro::Task<bool> pinNoLogout() { co_return false; }

// Logged from a plain function: logging macros inside coroutine bodies upset g++ 12.
void pinLogFailure(const char* what, std::exception_ptr failure)
{
    QString detail;
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what());
    } catch (...) {
        detail = QStringLiteral("unknown failure");
    }
    qCWarning(lcAppLockPin).noquote() << what << detail;
}

} // namespace

QString appLockPinModeName(AppLockPinMode mode)
{
    switch (mode) {
    case AppLockPinMode::setUp:
        return QStringLiteral("setUp");
    case AppLockPinMode::change:
        return QStringLiteral("change");
    case AppLockPinMode::turnOff:
        return QStringLiteral("turnOff");
    }
    return {};
}

AppLockPinMode appLockPinModeFromName(const std::optional<QString>& name)
{
    if (!name) return AppLockPinMode::setUp;
    for (AppLockPinMode mode : {AppLockPinMode::setUp, AppLockPinMode::change, AppLockPinMode::turnOff}) {
        if (*name == appLockPinModeName(mode)) return mode;
    }
    return AppLockPinMode::setUp;
}

AppLockPinMode appLockPinModeFrom(const QVariant& arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap) return AppLockPinMode::setUp;
    const QVariant mode = arguments.toMap().value(AppLockPinController::modeArgument);
    if (mode.typeId() != QMetaType::QString) return AppLockPinMode::setUp;
    return appLockPinModeFromName(mode.toString());
}

QString appLockPinStepName(AppLockPinStep step)
{
    switch (step) {
    case AppLockPinStep::current:
        return QStringLiteral("current");
    case AppLockPinStep::choose:
        return QStringLiteral("choose");
    case AppLockPinStep::confirm:
        return QStringLiteral("confirm");
    }
    return {};
}

QString appLockOnNotice(std::chrono::minutes wait)
{
    const qint64 minutes = wait.count();
    return QStringLiteral("Quillmere now locks after ") + QString::number(minutes) + QLatin1Char(' ') +
                          (minutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes")) +
                           QStringLiteral(" with no activity, and whenever it opens.");
}

AppLockPinController::Deps AppLockPinController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    Deps deps;
    deps.lock = where.find<AppLockService>();
    if (auto auth = where.findOrNull<AuthService>()) {
        deps.logout = [auth] { return auth->logout(); };
        deps.setSessionEndedNotice = [auth](std::optional<QString> text) {
            auth->setSessionEndedNotice(std::move(text));
        };
    }
    // Only the lock-out signs out here: the pages cannot stay, so none is asked.
    deps.offAllNamed = [](const QString& route) {
        NavigationService::instance().offAllNamed(route, QVariant(), LeaveChecks::skip);
    };
    deps.closePage = [] { NavigationService::instance().backOr(Routes::homeFeed); };
    deps.showSuccess = [](const QString& text) { NoticeService::success(text); };
    return deps;
}

AppLockPinController::AppLockPinController(Deps deps, AppLockPinMode pageMode)
    : _deps(std::move(deps)),
      mode(pageMode),
      step(pageMode == AppLockPinMode::setUp ? AppLockPinStep::choose : AppLockPinStep::current),
      prompt([this]() -> QString {
          switch (step.value()) {
          case AppLockPinStep::current:
              return QStringLiteral("Enter your current PIN.");
          case AppLockPinStep::choose:
              return QStringLiteral(
                  "Choose a PIN of 4 to 6 digits. 6 digits is safer. Not one digit repeated, and not digits in a row.");
          case AppLockPinStep::confirm:
              return QStringLiteral("Type the same PIN once more.");
          }
          return {};
      }),
      pinFieldKey([this]() -> QString {
          return QStringLiteral("pin-") + appLockPinStepName(step.value()) + QLatin1Char('-') +
                                QString::number(attempt.value());
      })
{
    if (!_deps.lock) throw std::invalid_argument("AppLockPinController needs the app lock service");
    if (!_deps.logout) _deps.logout = &pinNoLogout;
}

AppLockPinController::~AppLockPinController() = default;

void AppLockPinController::onClose() { clearFirstPin(); }

void AppLockPinController::clearFirstPin() { _entry.dropFirst(); }

void AppLockPinController::finish(const QString& notice)
{
    clearFirstPin();
    if (_deps.closePage) _deps.closePage();
    if (_deps.showSuccess) _deps.showSuccess(notice);
}

void AppLockPinController::submit(QString pin)
{
    if (!_entry.begin()) return;
    launch(runSubmit(std::move(pin)), lcAppLockPin(), QStringLiteral("PIN page step"));
}

Job<> AppLockPinController::runSubmit(QString pin)
{
    PinBusyScope guard{busy};
    std::exception_ptr failure;
    try {
        switch (step.peek()) {
        case AppLockPinStep::current: {
            auto check = checkCurrent(std::move(pin));
            co_await std::move(check);
            break;
        }
        case AppLockPinStep::choose:
            _entry.choose(pin);
            break;
        case AppLockPinStep::confirm: {
            auto done = confirm(std::move(pin));
            co_await std::move(done);
            break;
        }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The page stays, with a fresh field and no success notice.
        pinLogFailure("A PIN page step failed:", failure);
        _entry.refuse(step.peek() == AppLockPinStep::current ? PinSentences::couldNotCheck : saveFailedMessage);
    }
}

Job<> AppLockPinController::checkCurrent(QString pin)
{
    std::shared_ptr<AppLockService> lock = _deps.lock;
    auto check = lock->checkPin(std::move(pin), /*unlock=*/false);
    const PinCheckResult result = co_await std::move(check);
    switch (result.check) {
    case PinCheck::right:
        if (mode == AppLockPinMode::turnOff) {
            auto off = lock->turnOff();
            const bool saved = co_await std::move(off);
            if (!saved) {
                _entry.refuse(turnOffFailedMessage);
                co_return;
            }
            finish(lockOffNotice);
            co_return;
        }
        step.set(AppLockPinStep::choose);
        nextAttempt();
        co_return;
    case PinCheck::tooManyTries: {
        auto out = signOut();
        co_await std::move(out);
        co_return;
    }
    case PinCheck::wrong:
    case PinCheck::couldNotCheck:
        _entry.refuseCheck(result);
        co_return;
    }
}

Job<> AppLockPinController::confirm(QString pin)
{
    if (!_entry.confirms(pin)) co_return;
    std::shared_ptr<AppLockService> lock = _deps.lock;
    const bool turningOn = mode == AppLockPinMode::setUp;
    auto save = turningOn ? lock->turnOn(std::move(pin)) : lock->changePin(std::move(pin));
    const bool saved = co_await std::move(save);
    if (!saved) {
        // Nothing changed: the same PIN may be confirmed again.
        _entry.refuse(saveFailedMessage);
        co_return;
    }
    finish(turningOn ? appLockOnNotice(lock->wait()) : pinChangedNotice);
}

Job<> AppLockPinController::signOut()
{
    auto out = _deps.logout();
    const bool signedOut = co_await std::move(out);
    if (!signedOut) co_return;
    if (_deps.setSessionEndedNotice) _deps.setSessionEndedNotice(AppLockController::lockoutNotice);
    if (_deps.offAllNamed) _deps.offAllNamed(Routes::login);
}

} // namespace qm
