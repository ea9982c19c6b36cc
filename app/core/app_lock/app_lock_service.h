#pragma once
// AppLockService: when the application must be covered by its lock screen, and whether a PIN
// or Windows Hello may open it again.
//
//   auto lock = std::make_shared<qm::AppLockService>(tokens, biometrics, biometricPrefs, box,
//                                                    qm::AppLockService::Options{.lifecycle = life});
//   registry.put(lock, {}, true);              // onInit: life cycle and key handler
//   co_await lock->load();                     // the record of the present session
//   lock->lockForOpening();                    // at start, and "Lock now"
//   PinCheckResult r = co_await lock->checkPin(pin);
//   if (!co_await lock->turnOn(pin)) ...;      // false: not saved, nothing changed
//   lock->forget(userId);                      // at every sign-out
//
// The lock is a per-session setting: its record lives in the secure store under "auth.appLock"
// (through TokenStorageService, which deletes it with the session). It locks at opening, after
// `wait` without activity (key events through an application-wide handler that never claims
// them; pointer activity reported by the lock gate through noteActivity), and after `wait` away
// from the foreground. While the lock is on and open, an idle check runs every tick period
// (5 s); no timer runs otherwise.
//
// Tickets: every operation that waits takes the pair (token store's session epoch, generation)
// first; load() and forget() advance the generation. A result whose ticket moved is dropped:
//   - a save gives false and the in-memory record keeps its value;
//   - a PIN check gives couldNotCheck (never tooManyTries) and opens nothing;
//   - a Windows Hello confirmation gives false.
// turnOn, changePin, turnOff, setWait and skipBackupPin give whether the record was saved; after
// a failed save nothing opens.
//
// PINs are hashed with PBKDF2-HMAC-SHA256 on a worker (PinHasher) and never logged. Logger
// "AppLockService". UI thread only. The service may be destroyed with operations in flight;
// they end without touching it.
#include "app/core/app_lock/app_lock_record.h"
#include "app/core/app_lock/biometric_service.h"
#include "app/core/app_lock/pin_hasher.h"
#include "platform/state/clock.h"
#include "platform/state/lifetime.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "platform/storage/key_value_box.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace qm {

class AppLifecycleService;
class BiometricPreferenceService;
class TokenStorageService;

// FeatureFlagService.isEnabled("app_lock") of the registered service; false without one.
bool appLockFlagOn();
// isOn() of the registered AppLockService; false without one.
bool appLockIsOn();

class AppLockService : public Lifecycle
{
public:
    static inline const QString flagName = QStringLiteral("app_lock");
    static inline const QString onHintKey = QStringLiteral("app_lock_on");
    static inline const QString offerKey = QStringLiteral("app_lock_offer_after_sign_in");
    static inline const QString movedKey = QStringLiteral("app_lock_moved_from_fingerprint");
    static inline const QString pinPatternMessage = QStringLiteral("A PIN is 4 to 6 digits.");

    static constexpr int maxTries = 5;
    static constexpr std::chrono::milliseconds defaultTick{5'000};

    // Calls `onKey` for every key event of the application and never claims it; the disposer
    // removes the handler.
    using KeyHandlerInstaller = std::function<Disposer(std::function<void()> onKey)>;

    struct Options
    {
        // The life cycle followed for the away rule; none: the registered AppLifecycleService
        // (looked up at init), else no away rule.
        std::shared_ptr<AppLifecycleService> lifecycle;
        // None: PinHasher() (100,000 rounds, the system random source).
        std::shared_ptr<PinHasher> hasher;
        // None: AppLockPlatform::current().
        std::optional<AppLockPlatform> platform;
        // The switch "app_lock"; none: appLockFlagOn.
        std::function<bool()> flagOn;
        // None: Clock::instance(), looked up at construction; must outlive the service.
        Clock* clock = nullptr;
        std::chrono::milliseconds tick = defaultTick;
        // None: an event filter on the application object (installApplicationKeyHandler).
        KeyHandlerInstaller installKeyHandler;
    };

    AppLockService(std::shared_ptr<TokenStorageService> tokens, std::shared_ptr<BiometricService> biometrics,
                   std::shared_ptr<BiometricPreferenceService> biometricPreference, KeyValueBox& box,
                   Options options);
    AppLockService(std::shared_ptr<TokenStorageService> tokens, std::shared_ptr<BiometricService> biometrics,
                   std::shared_ptr<BiometricPreferenceService> biometricPreference, KeyValueBox& box);
    ~AppLockService() override;
    AppLockService(const AppLockService&) = delete;
    AppLockService& operator=(const AppLockService&) = delete;

    // The lock screen must cover the application.
    Rx<bool> locked{false};
    // The in-memory copy of the saved record; none when no lock is set for this session.
    Rx<std::optional<AppLockRecord>> record;

    void onInit() override;
    void onClose() override;

    // ---- queries
    bool available() const;
    bool isOn() const;
    std::chrono::minutes wait() const;
    bool hasPin() const;
    bool offersBiometrics() const;

    // ---- commands
    [[nodiscard]] QCoro::Task<> load();
    void lockForOpening();
    void noteActivity();
    void holdIdleLock(const void* holder);
    void releaseIdleLock(const void* holder);
    [[nodiscard]] QCoro::Task<PinCheckResult> checkPin(QString pin, bool unlock = true);
    // Throw std::invalid_argument("A PIN is 4 to 6 digits.") for a PIN outside ^\d{4,6}$.
    [[nodiscard]] QCoro::Task<bool> turnOn(QString pin);
    [[nodiscard]] QCoro::Task<bool> changePin(QString pin);
    [[nodiscard]] QCoro::Task<bool> turnOff();
    [[nodiscard]] QCoro::Task<bool> setWait(int minutes);
    [[nodiscard]] QCoro::Task<bool> skipBackupPin();
    [[nodiscard]] QCoro::Task<bool> confirmWithBiometrics();
    void openAfterConfirmation();
    // A Windows Hello confirmation of the present lock generation waits to be used (by
    // openAfterConfirmation, or a turnOff that saved).
    bool confirmationArmed() const;
    [[nodiscard]] QCoro::Task<bool> biometricsReady();
    void forget(std::optional<QString> userId = std::nullopt);
    [[nodiscard]] QCoro::Task<bool> takeOfferFor(std::optional<QString> userId);

    // ---- for tests and diagnostics
    bool tickerRunning() const { return _ticker.pending(); }
    const AppLockPlatform& platform() const { return _platform; }

    // The default key handler: an event filter on the application object that sees every key
    // press and release and lets it through.
    [[nodiscard]] static Disposer installApplicationKeyHandler(std::function<void()> onKey);

private:
    struct Ticket
    {
        qint64 epoch = 0;
        quint64 generation = 0;
        Lifetime::Token alive;
    };

    Ticket takeTicket() const;
    bool isCurrent(const Ticket& ticket) const;
    qint64 nowMs() const { return _clock->elapsedMs(); }

    [[nodiscard]] QCoro::Task<bool> save(AppLockRecord next, Ticket ticket);
    [[nodiscard]] QCoro::Task<bool> saveWithFreshTicket(AppLockRecord next);
    void writeHint(const QString& key, const QJsonValue& value);

    void resetIdleClock();
    void syncTicker();
    void scheduleTick();
    void idleCheck();
    void lock();
    void unlock();
    void onLifecycle(int event);
    bool moveDue() const;
    static void requirePinPattern(const QString& pin);

    std::shared_ptr<TokenStorageService> _tokens;
    std::shared_ptr<BiometricService> _biometrics;
    std::shared_ptr<BiometricPreferenceService> _biometricPreference;
    KeyValueBox& _box;
    std::shared_ptr<AppLifecycleService> _lifecycle;
    std::shared_ptr<PinHasher> _hasher;
    AppLockPlatform _platform;
    std::function<bool()> _flagOn;
    Clock* _clock;
    std::chrono::milliseconds _tick;
    KeyHandlerInstaller _installKeyHandler;

    qint64 _lastActivity;
    std::optional<qint64> _awaySince;
    std::set<const void*> _idleHolders;
    TimerHandle _ticker;
    quint64 _generation = 0;
    std::optional<quint64> _confirmedGeneration;

    Disposer _lifecycleSubscription;
    Disposer _keyHandler;
    Lifetime _lifetime;
};

} // namespace qm
