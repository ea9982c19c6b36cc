#pragma once
// A real app lock for the lock screen's tests: AppLockService over the real token store (an
// in-memory secure store), a real key-value box and a fake clock, with a quick PIN hasher whose
// checks can be held, a Windows Hello that passes or refuses at will, and a sign-out that does
// what AuthService does to the lock (forgets it) and counts.
#include "app/core/app_lock/app_lock_controller.h"
#include "app/core/app_lock/app_lock_service.h"
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/clock.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "box_settle.h"
#include "task_probe.h"

#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace qm::test {

// Runs a task to its end on the event loop (derivations finish on worker threads) and gives
// its value or throws its failure.
template <class T>
T finishTask(QCoro::Task<T> task, int limitMs = 10'000)
{
    auto probe = qm::testing::watch(std::move(task));
    if (!qm::testing::spinUntil([&] { return probe->done; }, limitMs))
        throw std::runtime_error("the task did not finish");
    if (probe->error) std::rethrow_exception(probe->error);
    if constexpr (!std::is_void_v<T>) return std::move(*probe->value);
}

// The same, moving the fake clock on while it waits: the key-value box spaces its writes with
// pauses on that clock.
template <class T>
T finishTicking(QCoro::Task<T> task, FakeClock& clock, int limitMs = 10'000)
{
    auto probe = qm::testing::watch(std::move(task));
    const bool done = qm::testing::spinUntil(
        [&] {
            if (!probe->done) clock.advance(std::chrono::milliseconds(50));
            return probe->done;
        },
        limitMs);
    if (!done) throw std::runtime_error("the task did not finish");
    if (probe->error) std::rethrow_exception(probe->error);
    if constexpr (!std::is_void_v<T>) return std::move(*probe->value);
}

inline const QString kRigPin = QStringLiteral("2580");
inline const AppLockPlatform kRigWindows{.supportsLock = true, .isWindows = true};
inline const AppLockPlatform kRigLinux{.supportsLock = true, .isWindows = false};

// Quick derivations; with holdChecks every check waits one second of the fake clock.
class RigHasher : public PinHasher
{
public:
    explicit RigHasher(FakeClock& clock) : PinHasher(50, &PinHasher::systemRandomBytes), _clock(clock) {}

    bool holdChecks = false;
    mutable int checks = 0;

    QCoro::Task<bool> matches(QString pin, PinHash stored) const override
    {
        ++checks;
        if (holdChecks) co_await _clock.sleep(std::chrono::seconds(1));
        co_return co_await PinHasher::matches(std::move(pin), std::move(stored));
    }

private:
    FakeClock& _clock;
};

class RigHello : public LocalAuthenticator
{
public:
    bool enrolled = true;
    bool passes = true;
    int asked = 0;

    QCoro::Task<bool> isDeviceSupported() override { co_return true; }
    QCoro::Task<bool> canCheckBiometrics() override { co_return enrolled; }
    QCoro::Task<QList<BiometricKind>> enrolledBiometrics() override
    {
        QList<BiometricKind> kinds;
        if (enrolled) kinds.append(BiometricKind::strong);
        co_return kinds;
    }
    QCoro::Task<bool> authenticate(QString, LocalAuthOptions) override
    {
        ++asked;
        co_return passes;
    }
};

struct AppLockRig
{
    explicit AppLockRig(FakeClock& clockToUse) : clock(clockToUse) {}
    ~AppLockRig()
    {
        if (lock) lock->onClose();
        lock.reset();
        if (box) qm::testing::settleBox(*box);
    }

    FakeClock& clock;
    QTemporaryDir dir;
    std::unique_ptr<KeyValueBox> box = KeyValueBox::open(dir.path(), QStringLiteral("default"));
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<TokenStorageService> tokens = std::make_shared<TokenStorageService>(store, &clock);
    std::shared_ptr<RigHello> hello = std::make_shared<RigHello>();
    std::shared_ptr<BiometricPreferenceService> prefs = std::make_shared<BiometricPreferenceService>(*box);
    std::shared_ptr<RigHasher> hasher = std::make_shared<RigHasher>(clock);
    std::shared_ptr<AppLockService> lock;

    // What the controller's sign-out and navigation did.
    int logouts = 0;
    bool logoutFails = false;
    bool holdLogout = false;
    std::optional<QString> sessionEndedNotice;
    QStringList routes;
    QString userId = QStringLiteral("u-ada");

    // A new lock service over the same stores (a restart keeps the secure store and the box).
    std::shared_ptr<AppLockService> makeLock(AppLockPlatform platform = kRigLinux)
    {
        if (lock) lock->onClose();
        AppLockService::Options options;
        options.hasher = hasher;
        options.platform = platform;
        options.flagOn = [] { return true; };
        options.clock = &clock;
        options.installKeyHandler = [](std::function<void()>) -> Disposer { return [] {}; };
        auto biometrics = std::make_shared<BiometricService>(hello, platform);
        lock = std::make_shared<AppLockService>(tokens, biometrics, prefs, *box, options);
        lock->onInit();
        finishTask(lock->load());
        return lock;
    }

    // A lock on with kRigPin, engaged.
    void startLockedWithPin(AppLockPlatform platform = kRigLinux)
    {
        makeLock(platform);
        if (!finishTask(lock->turnOn(kRigPin))) throw std::runtime_error("turnOn failed");
        lock->lockForOpening();
    }

    // A lock carried over from the fingerprint unlock: on, no PIN, Windows Hello once; engaged.
    void startLockedWithoutPin()
    {
        AppLockRecord record = AppLockRecord::offDefaults().copyWith(
            {.enabled = true, .biometrics = true, .windowsHelloOnce = true});
        store->setEntry(TokenStorageService::appLockKey, record.encode());
        makeLock(kRigWindows);
        lock->lockForOpening();
    }

    std::optional<AppLockRecord> stored() const
    {
        const auto& entries = store->entries();
        if (!entries.contains(TokenStorageService::appLockKey)) return std::nullopt;
        return AppLockRecord::decode(entries.value(TokenStorageService::appLockKey));
    }

    void failWrites(bool on = true)
    {
        if (!on) {
            store->setFailurePredicate({});
            return;
        }
        store->setFailurePredicate(
            [](MemorySecureStore::Operation op, const QString&) -> std::optional<SecureStoreError::Kind> {
                if (op == MemorySecureStore::Operation::Write) return SecureStoreError::Kind::Failed;
                return std::nullopt;
            });
    }

    AppLockController::Deps controllerDeps()
    {
        AppLockController::Deps deps;
        deps.lock = lock;
        deps.logout = [this] { return logout(this); };
        deps.setSessionEndedNotice = [this](std::optional<QString> text) {
            sessionEndedNotice = std::move(text);
        };
        deps.displayName = [] { return std::optional<QString>(QStringLiteral("Ada Lovelace")); };
        deps.offAllNamed = [this](const QString& route) { routes.append(route); };
        return deps;
    }

    // What AuthService::logout does to the lock: it forgets it, remembering the offer.
    static QCoro::Task<bool> logout(AppLockRig* rig)
    {
        ++rig->logouts;
        if (rig->holdLogout) co_await rig->clock.sleep(std::chrono::seconds(1));
        if (rig->logoutFails) throw std::runtime_error("the sign-out failed");
        rig->lock->forget(rig->userId);
        co_return true;
    }
};

} // namespace qm::test
