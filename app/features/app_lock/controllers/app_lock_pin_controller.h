#pragma once
// AppLockPinController: the PIN page "/home/account/app-lock-pin", which turns the app lock on
// with a new PIN (mode setUp), changes the PIN after the current one (change), or turns the lock
// off after the current PIN (turnOff).
//
//   auto pin = std::make_shared<qm::AppLockPinController>(
//       qm::AppLockPinController::Deps::fromRegistry(), qm::appLockPinModeFrom(arguments));
//   pin->submit(u"2580"_s);            // by step(): check the current PIN, choose, confirm
//
// Steps by mode: setUp choose, confirm; change current, choose, confirm; turnOff current. A
// wrong current PIN counts in the same try count as the lock screen, so five wrong PINs across
// both sign the user out. `busy` serialises submissions; `attempt` is part of the PIN field's
// key, so every wrong or refused PIN and every change of step brings an empty field.
//
// Sound forms: the page closes with its success notice only when the lock record was really
// saved (otherwise the error shows and the page stays), and the first PIN typed is wiped when
// the page closes.
#include "app/core/app_lock/pin_entry.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

class AppLockService;
class ServiceRegistry;

enum class AppLockPinMode { setUp, change, turnOff };
enum class AppLockPinStep { current, choose, confirm };

// "setUp", "change", "turnOff".
QString appLockPinModeName(AppLockPinMode mode);
// The mode named by the text, setUp for anything else (no value included).
AppLockPinMode appLockPinModeFromName(const std::optional<QString>& name);
// The mode under "mode" of an argument map; setUp when the arguments are not a map or name
// no mode.
AppLockPinMode appLockPinModeFrom(const QVariant& arguments);
// "current", "choose", "confirm".
QString appLockPinStepName(AppLockPinStep step);

// "Quillmere now locks after <n> minute(s) with no activity, and whenever it opens."
QString appLockOnNotice(std::chrono::minutes wait);

class AppLockPinController : public Controller
{
    Q_OBJECT
public:
    static inline const QString modeArgument = QStringLiteral("mode");
    static inline const QString lockOffNotice = QStringLiteral("The lock is off.");
    static inline const QString pinChangedNotice = QStringLiteral("PIN changed.");
    static inline const QString saveFailedMessage =
        QStringLiteral("Could not save your PIN just now. Try again.");
    static inline const QString turnOffFailedMessage =
        QStringLiteral("Could not turn the lock off just now. Try again.");

    struct Deps
    {
        std::shared_ptr<AppLockService> lock;
        std::function<QCoro::Task<bool>()> logout;                         // AuthService::logout
        std::function<void(std::optional<QString>)> setSessionEndedNotice; // AuthService
        std::function<void(const QString& route)> offAllNamed;             // the whole stack
        std::function<void()> closePage;                                   // back, or the home feed
        std::function<void(const QString& text)> showSuccess;              // the success notice

        // AppLockService (required) and AuthService of the registry (the process one when
        // null), NavigationService and NoticeService.
        static Deps fromRegistry(ServiceRegistry* registry = nullptr);
    };

    AppLockPinController(Deps deps, AppLockPinMode mode);
    ~AppLockPinController() override;

private:
    Deps _deps;

public:
    const AppLockPinMode mode;
    Rx<AppLockPinStep> step;
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<bool> busy{false};
    Rx<int> attempt{0};

    // The sentence above the field for the step.
    Computed<QString> prompt;
    // "pin-" followed by the step's name, "-" and `attempt`.
    Computed<QString> pinFieldKey;

    void onClose() override;

    void submit(QString pin);

    // For tests: a first PIN is being kept for the confirmation.
    bool holdsFirstPin() const { return _entry.holdsFirst(); }

private:
    void nextAttempt() { _entry.next(); }
    void clearFirstPin();
    void finish(const QString& notice);

    [[nodiscard]] Job<> runSubmit(QString pin);
    [[nodiscard]] Job<> checkCurrent(QString pin);
    [[nodiscard]] Job<> confirm(QString pin);
    [[nodiscard]] Job<> signOut();

    // After the observables it works on.
    PinEntry<AppLockPinStep> _entry{step, {AppLockPinStep::choose, AppLockPinStep::confirm}, error, busy, attempt};
};

} // namespace qm
