#pragma once
// AppLockController: the app-lock screen's state and actions, registered once at start-up as a
// permanent service so the lock gate over every page finds it by type.
//
//   auto controller = std::make_shared<qm::AppLockController>(qm::AppLockController::Deps::fromRegistry());
//   registry.put(controller, {}, true);      // onInit follows AppLockService::locked
//   controller->submitPin(u"2580"_s);        // unlock, choose or confirm, by step()
//   controller->useBiometrics();             // Windows Hello, for a lock carried over without a PIN
//   controller->usePasswordInstead();        // signs out, then "/login"
//
// Steps: `unlock` (enter the PIN, or Windows Hello), `choosePin` and `confirmPin` (a lock
// without a PIN, after Windows Hello confirmed). Every time the service locks, the screen starts
// again at `unlock` with an empty field and no error. `busy` serialises the actions: a second
// one while it is set is ignored. `attempt` is part of the PIN field's key, so every change of
// it brings an empty field.
//
// Sound forms beyond the bare steps: a new PIN is saved and the lock opened only while the
// Windows Hello confirmation that led there is still current, and the lock opens only when the
// PIN was really saved (otherwise the error shows and the step stays); turning the lock off
// from the screen needs that same confirmation; the first PIN typed is dropped as soon as the
// lock opens or locks again; `signingOut` stays set from the start of a sign-out until the
// sign-in page is in place, so the gate keeps covering the application meanwhile.
//
// UI thread only.
#include "app/core/app_lock/pin_entry.h"
#include "app/core/app_lock/pin_hasher.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class AppLockService;
class ServiceRegistry;

enum class LockStep { unlock, choosePin, confirmPin };
// "unlock", "choosePin", "confirmPin".
QString lockStepName(LockStep step);



class AppLockController : public Controller
{
    Q_OBJECT
public:
    static inline const QString biometricLabel = QStringLiteral("Unlock with Windows Hello");
    static inline const QString lockoutNotice =
        QStringLiteral("Too many wrong PINs, so you were signed out. Sign in with your password.");
    static inline const QString& couldNotCheckMessage = PinSentences::couldNotCheck;
    static inline const QString& mismatchMessage = PinSentences::mismatch;
    static inline const QString notRecognisedWithoutPin =
        QStringLiteral("Not recognised. Try again, or sign in with your password.");
    static inline const QString notRecognisedWithPin =
        QStringLiteral("Not recognised. Try again, or enter your PIN.");
    static inline const QString saveFailedMessage =
        QStringLiteral("Could not save your PIN just now. Try again.");
    static inline const QString turnOffFailedMessage =
        QStringLiteral("Could not turn the lock off just now. Try again.");
    static inline const QString confirmationExpiredMessage =
        QStringLiteral("Confirm with Windows Hello again, or sign in with your password.");
    static inline const QString signOutFailedMessage =
        QStringLiteral("Could not sign you out just now. Try again.");

    struct Deps
    {
        std::shared_ptr<AppLockService> lock;
        // AuthService::logout: false when a newer sign-in stepped in (nothing was cleared).
        std::function<QCoro::Task<bool>()> logout;
        // AuthService::setSessionEndedNotice.
        std::function<void(std::optional<QString>)> setSessionEndedNotice;
        // The display name of the cached profile; read inside a computed value, so an
        // observable it reads is followed.
        std::function<std::optional<QString>()> displayName;
        // Replaces the whole route stack (the installed navigator's replaceAll).
        std::function<void(const QString& route)> offAllNamed;

        // AppLockService and AuthService of the registry (the process one when null), and the
        // installed navigator. Throws RegistryError without AppLockService.
        static Deps fromRegistry(ServiceRegistry* registry = nullptr);
    };

    explicit AppLockController(Deps deps);

private:
    // First, so the computed values below can read it while they are made.
    Deps _deps;

public:
    ~AppLockController() override;

    Rx<LockStep> step{LockStep::unlock};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<bool> busy{false};
    Rx<bool> biometricsReady{false};
    Rx<int> attempt{0};
    // From the start of a sign-out until the sign-in page has been opened.
    Rx<bool> signingOut{false};

    // The saved lock record holds a PIN.
    Computed<bool> hasPin;
    // The signed-in user's display name, none without a cached profile.
    Computed<std::optional<QString>> name;
    // The sentence under the title.
    Computed<QString> prompt;
    // "lock-pin-" followed by the step's name, "-" and `attempt`.
    Computed<QString> pinFieldKey;

    void onInit() override;
    void onClose() override;

    void submitPin(QString pin);
    void useBiometrics();
    void usePasswordInstead();
    void turnLockOff();

    AppLockService& service() const { return *_deps.lock; }
    // For tests: a first PIN is being kept for the confirmation.
    bool holdsFirstPin() const { return _entry.holdsFirst(); }

private:
    void lockedNow();
    void clearFirstPin();
    void nextAttempt() { _entry.next(); }

    [[nodiscard]] Job<> runSubmit(QString pin);
    [[nodiscard]] Job<> checkPin(QString pin);
    [[nodiscard]] Job<> confirmPin(QString pin);
    [[nodiscard]] Job<> runBiometrics();
    [[nodiscard]] Job<> runTurnOff();
    [[nodiscard]] Job<> signOut(std::optional<QString> notice);
    [[nodiscard]] Job<> readBiometricsReady(quint64 engagement);

    // After the observables it works on.
    PinEntry<LockStep> _entry{step, {LockStep::choosePin, LockStep::confirmPin}, error, busy, attempt};
    quint64 _engagements = 0;
};

} // namespace qm
