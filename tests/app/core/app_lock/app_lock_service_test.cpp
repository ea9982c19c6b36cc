// The app lock over the real token store (an in-memory secure store), a real key-value box and
// a fake clock: switching on and off, PIN tries, failed saves, sessions that end mid-check, the
// idle and away rules, the move of the fingerprint preference, Windows Hello, sign-out and the
// offer after sign-in.
#include "app/core/app_lock/app_lock_service.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "log_capture.h"
#include "qt_printers.h"
#include "run_task.h"

#include "box_settle.h"
#include <QCoreApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

using qm::AppLifecycleEvent;
using qm::AppLockPlatform;
using qm::AppLockRecord;
using qm::AppLockService;
using qm::PinCheck;
using qm::PinCheckResult;
using qm::testing::finishTask;
using qm::testing::LogCapture;

const QString kGoodPin = QStringLiteral("2580");
const QString kOtherPin = QStringLiteral("1357");
const AppLockPlatform kWindows{.supportsLock = true, .isWindows = true};
const AppLockPlatform kLinux{.supportsLock = true, .isWindows = false};

// A quick hasher whose checks can be held at a gate on the fake clock, so a test can act
// while a derivation is in progress.
class TestHasher : public qm::PinHasher
{
public:
    explicit TestHasher(qm::FakeClock& clock) : PinHasher(50, &PinHasher::systemRandomBytes), _clock(clock) {}

    bool holdChecks = false;
    mutable int checks = 0;

    QCoro::Task<bool> matches(QString pin, qm::PinHash stored) const override
    {
        ++checks;
        if (holdChecks) co_await _clock.sleep(1s);
        co_return co_await PinHasher::matches(std::move(pin), std::move(stored));
    }

private:
    qm::FakeClock& _clock;
};

class HelloAuthenticator : public qm::LocalAuthenticator
{
public:
    bool passes = true;
    int asked = 0;
    QString lastReason;

    QCoro::Task<bool> isDeviceSupported() override { co_return true; }
    QCoro::Task<bool> canCheckBiometrics() override { co_return true; }
    QCoro::Task<QList<qm::BiometricKind>> enrolledBiometrics() override
    {
        QList<qm::BiometricKind> kinds;
        kinds.append(qm::BiometricKind::strong);
        co_return kinds;
    }
    QCoro::Task<bool> authenticate(QString reason, qm::LocalAuthOptions) override
    {
        ++asked;
        lastReason = reason;
        co_return passes;
    }
};

class KeyReceiver : public QObject
{
public:
    int keys = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) ++keys;
        return QObject::event(e);
    }
};

struct AppLockFixture : ::testing::Test
{
    qm::FakeClock clock;
    QTemporaryDir dir;
    std::unique_ptr<qm::KeyValueBox> box = qm::KeyValueBox::open(dir.path(), QStringLiteral("default"));
    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::TokenStorageService> tokens =
        std::make_shared<qm::TokenStorageService>(store, &clock);
    std::shared_ptr<HelloAuthenticator> authenticator = std::make_shared<HelloAuthenticator>();
    std::shared_ptr<qm::BiometricPreferenceService> prefs =
        std::make_shared<qm::BiometricPreferenceService>(*box);
    std::shared_ptr<qm::ManualAppLifecycleSource> source = std::make_shared<qm::ManualAppLifecycleSource>();
    std::shared_ptr<qm::AppLifecycleService> life = std::make_shared<qm::AppLifecycleService>(source);
    std::shared_ptr<TestHasher> hasher = std::make_shared<TestHasher>(clock);
    bool flag = true;
    std::shared_ptr<AppLockService> lock;

    void SetUp() override { life->onInit(); }
    void TearDown() override
    {
        if (lock) lock->onClose();
        lock.reset();
        life->onClose();
        qm::testing::settleBox(*box);
    }

    std::shared_ptr<AppLockService> make(AppLockPlatform platform = kLinux, bool withFlagReader = true)
    {
        AppLockService::Options options;
        options.lifecycle = life;
        options.hasher = hasher;
        options.platform = platform;
        if (withFlagReader) options.flagOn = [this] { return flag; };
        options.clock = &clock;
        auto biometrics = std::make_shared<qm::BiometricService>(authenticator, platform);
        auto made = std::make_shared<AppLockService>(tokens, biometrics, prefs, *box, options);
        made->onInit();
        return made;
    }

    void start(AppLockPlatform platform = kLinux)
    {
        lock = make(platform);
        finishTask(lock->load());
    }

    std::optional<AppLockRecord> stored() const
    {
        const auto& entries = store->entries();
        if (!entries.contains(qm::TokenStorageService::appLockKey)) return std::nullopt;
        return AppLockRecord::decode(entries.value(qm::TokenStorageService::appLockKey));
    }
    void storeRecord(const AppLockRecord& record)
    {
        store->setEntry(qm::TokenStorageService::appLockKey, record.encode());
    }
    void failWrites()
    {
        store->setFailurePredicate([](qm::MemorySecureStore::Operation op,
                                      const QString&) -> std::optional<qm::SecureStoreError::Kind> {
            if (op == qm::MemorySecureStore::Operation::Write) return qm::SecureStoreError::Kind::Failed;
            return std::nullopt;
        });
    }
    void failReads()
    {
        store->setFailurePredicate([](qm::MemorySecureStore::Operation op,
                                      const QString&) -> std::optional<qm::SecureStoreError::Kind> {
            if (op == qm::MemorySecureStore::Operation::Read) return qm::SecureStoreError::Kind::Failed;
            return std::nullopt;
        });
    }
    // A lock switched on with kGoodPin and shown.
    void startLocked()
    {
        start();
        ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
        lock->lockForOpening();
        ASSERT_TRUE(lock->locked.peek());
    }
    PinCheckResult check(const QString& pin, bool unlock = true)
    {
        return finishTask(lock->checkPin(pin, unlock));
    }
};

// ---- switching on and off -------------------------------------------------------------------

TEST_F(AppLockFixture, WithoutARecordNothingLocks)
{
    start();
    EXPECT_EQ(lock->wait(), 10min);
    EXPECT_TRUE(lock->available());
    EXPECT_FALSE(lock->isOn());
    EXPECT_FALSE(lock->hasPin());
    lock->lockForOpening();
    EXPECT_FALSE(lock->locked.peek());
    EXPECT_FALSE(lock->tickerRunning());
    EXPECT_EQ(check(kGoodPin).check, PinCheck::couldNotCheck);
}

TEST_F(AppLockFixture, TurningOnSavesLocksAtOpeningAndTheRightPinOpens)
{
    start();
    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    EXPECT_TRUE(lock->isOn());
    EXPECT_TRUE(lock->hasPin());
    EXPECT_TRUE(lock->tickerRunning());
    const auto saved = stored();
    ASSERT_TRUE(saved && saved->pin);
    EXPECT_TRUE(saved->enabled);
    EXPECT_EQ(saved->failedTries, 0);
    EXPECT_EQ(saved->pin->salt.size(), 16);
    EXPECT_FALSE(store->entries().value(qm::TokenStorageService::appLockKey).contains(kGoodPin));
    EXPECT_EQ(box->get(AppLockService::onHintKey), QJsonValue(true));

    lock->lockForOpening();
    EXPECT_TRUE(lock->locked.peek());
    EXPECT_FALSE(lock->tickerRunning()); // no timer while the lock screen shows

    // The change and turn-off screens check without opening.
    EXPECT_EQ(check(kGoodPin, /*unlock=*/false), (PinCheckResult{PinCheck::right, 0}));
    EXPECT_TRUE(lock->locked.peek());
    EXPECT_EQ(check(kGoodPin), (PinCheckResult{PinCheck::right, 0}));
    EXPECT_FALSE(lock->locked.peek());
    EXPECT_TRUE(lock->tickerRunning());

    // A new load reads the same record back.
    auto again = make();
    finishTask(again->load());
    EXPECT_TRUE(again->isOn());
    EXPECT_EQ(again->record.peek(), lock->record.peek());
    again->onClose();
}

TEST_F(AppLockFixture, PinsOutsideThePatternAreRefusedBeforeAnythingIsSaved)
{
    start();
    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    const int writes = store->writeCount();
    const int hashed = hasher->checks;
    for (const QString& pin : {QStringLiteral("123"),
             QStringLiteral("1234567"), QStringLiteral("12a4"), QStringLiteral(""), QStringLiteral("١٢٣٤")}) {
        SCOPED_TRACE(pin.toStdString());
        try {
            finishTask(lock->turnOn(pin));
            ADD_FAILURE() << "turnOn took it";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "A PIN is 4 to 6 digits.");
        }
        EXPECT_THROW(finishTask(lock->changePin(pin)), std::invalid_argument);
    }
    EXPECT_EQ(store->writeCount(), writes);
    EXPECT_EQ(hasher->checks, hashed);
    // Easy PINs are the screens' concern: the lock itself takes any 4 to 6 digits.
    EXPECT_TRUE(finishTask(lock->changePin(QStringLiteral("1111"))));
}

TEST_F(AppLockFixture, TurningOffOpensAndKeepsOnlyTheWaitAndTheBackupAnswer)
{
    startLocked();
    ASSERT_TRUE(finishTask(lock->setWait(30)));
    lock->lockForOpening();
    ASSERT_TRUE(finishTask(lock->skipBackupPin()));
    ASSERT_TRUE(finishTask(lock->turnOff()));
    EXPECT_FALSE(lock->locked.peek());
    EXPECT_FALSE(lock->isOn());
    EXPECT_FALSE(lock->tickerRunning());
    EXPECT_EQ(stored(), AppLockRecord::offDefaults().copyWith({.waitMinutes = 30, .backupPinAsked = true}));
    EXPECT_EQ(box->get(AppLockService::onHintKey), QJsonValue(false));
}

TEST_F(AppLockFixture, ChangingThePinReplacesItAndMarksTheBackupAsked)
{
    start();
    EXPECT_FALSE(finishTask(lock->changePin(kOtherPin))); // no record: nothing happens
    EXPECT_FALSE(stored().has_value());

    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    EXPECT_EQ(check(kOtherPin).check, PinCheck::wrong);
    ASSERT_TRUE(finishTask(lock->changePin(kOtherPin)));
    const auto saved = stored();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->failedTries, 0);
    EXPECT_TRUE(saved->backupPinAsked);
    EXPECT_FALSE(saved->windowsHelloOnce);
    EXPECT_EQ(check(kGoodPin).check, PinCheck::wrong);
    EXPECT_EQ(check(kOtherPin).check, PinCheck::right);
}

// ---- PIN tries ------------------------------------------------------------------------------

TEST_F(AppLockFixture, FiveWrongPinsEndInTooManyTries)
{
    startLocked();
    const PinCheckResult expected[] = {
        {PinCheck::wrong, 4}, {PinCheck::wrong, 3},        {PinCheck::wrong, 2},
        {PinCheck::wrong, 1}, {PinCheck::tooManyTries, 0}, {PinCheck::tooManyTries, 0},
    };
    int tries = 0;
    for (const auto& want : expected) {
        ++tries;
        SCOPED_TRACE(tries);
        EXPECT_EQ(check(kOtherPin), want);
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored()->failedTries, tries); // counted before the PIN was derived
        EXPECT_TRUE(lock->locked.peek());
    }
}

TEST_F(AppLockFixture, ARightPinAfterWrongOnesOpensAndResetsTheCount)
{
    startLocked();
    EXPECT_EQ(check(kOtherPin), (PinCheckResult{PinCheck::wrong, 4}));
    EXPECT_EQ(check(kOtherPin), (PinCheckResult{PinCheck::wrong, 3}));
    EXPECT_EQ(check(kGoodPin), (PinCheckResult{PinCheck::right, 0}));
    EXPECT_FALSE(lock->locked.peek());
    EXPECT_EQ(stored()->failedTries, 0);
    EXPECT_EQ(lock->record.peek()->failedTries, 0);
    // The count starts over.
    EXPECT_EQ(check(kOtherPin), (PinCheckResult{PinCheck::wrong, 4}));
}

TEST_F(AppLockFixture, TheCountIsReadAfreshFromTheStore)
{
    startLocked();
    // Another window of the same session counted four tries already.
    storeRecord(stored()->copyWith({.failedTries = 4}));
    EXPECT_EQ(check(kOtherPin), (PinCheckResult{PinCheck::tooManyTries, 0}));
}

TEST_F(AppLockFixture, AnUncountedTryIsNotChecked)
{
    startLocked();
    failWrites();
    LogCapture log;
    const int checks = hasher->checks;
    EXPECT_EQ(check(kGoodPin), (PinCheckResult{PinCheck::couldNotCheck, 0}));
    EXPECT_EQ(hasher->checks, checks); // the PIN was not looked at
    EXPECT_TRUE(lock->locked.peek());
    const QStringList warnings = log.texts(QtWarningMsg, QStringLiteral("AppLockService"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Could not save the app lock record")));
    for (const auto& record : log.records())
        EXPECT_FALSE(record.text.contains(kGoodPin)) << record.text.toStdString();
}

TEST_F(AppLockFixture, AnUnreadableStoreAnswersCouldNotCheck)
{
    startLocked();
    failReads();
    LogCapture log;
    EXPECT_EQ(check(kGoodPin), (PinCheckResult{PinCheck::couldNotCheck, 0}));
    EXPECT_TRUE(lock->locked.peek());
    const QStringList warnings = log.texts(QtWarningMsg, QStringLiteral("AppLockService"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Could not read the app lock record to check a PIN")));
}

TEST_F(AppLockFixture, AStoredRecordWithAnAbsurdRoundCountHasNoPin)
{
    start();
    // A tampered record: a PIN hash that would take hours to check.
    const QString text = QStringLiteral(
        R"({"v":1,"enabled":true,"waitMinutes":10,"pin":{"salt":"c2FsdHNhbHRzYWx0c2FsdA==","rounds":2000000000,)"
        R"("hash":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="},"failedTries":0,"biometrics":false,)"
        R"("windowsHelloOnce":false,"backupPinAsked":false})");
    store->setEntry(qm::TokenStorageService::appLockKey, text);
    finishTask(lock->load());
    EXPECT_TRUE(lock->isOn());
    EXPECT_FALSE(lock->hasPin());
    EXPECT_EQ(finishTask(lock->checkPin(kGoodPin), 2000).check, PinCheck::couldNotCheck);
}

// A sign-out (and the next sign-in) while a check derives its PIN: the check answers "could
// not check" whatever the PIN, opens nothing and leaves the new session's record alone.
TEST_F(AppLockFixture, ACheckWhoseSessionEndedAnswersCouldNotCheck)
{
    struct Case
    {
        const char* name;
        QString pin;
        int earlierTries;
    } cases[] = {
        {"right PIN", kGoodPin, 0},
        {"fifth wrong PIN", kOtherPin, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->eraseEntry(qm::TokenStorageService::appLockKey);
        startLocked();
        storeRecord(stored()->copyWith({.failedTries = c.earlierTries}));
        const qm::PinHash earlierPin = *stored()->pin;
        hasher->holdChecks = true;
        const int checks = hasher->checks;
        auto probe = qm::testing::watch(lock->checkPin(c.pin));
        ASSERT_TRUE(qm::testing::spinUntil([&] { return hasher->checks > checks; }));
        ASSERT_FALSE(probe->done);

        // The session ends; a new one signs in with a lock of its own.
        lock->forget(QStringLiteral("user-1"));
        finishTask(tokens->clear());
        finishTask(tokens->saveTokens(QStringLiteral("a2"), QStringLiteral("r2"), /*newSession=*/true));
        ASSERT_FALSE(stored().has_value()); // the new session starts without a record
        storeRecord(AppLockRecord::onDefaults().copyWith({.pin = earlierPin, .failedTries = 2}));
        const QString nextText = store->entries().value(qm::TokenStorageService::appLockKey);
        finishTask(lock->load());
        lock->lockForOpening();

        hasher->holdChecks = false;
        clock.advance(1s);
        ASSERT_TRUE(qm::testing::spinUntil([&] { return probe->done; }));
        ASSERT_TRUE(probe->succeeded());
        EXPECT_EQ(*probe->value, (PinCheckResult{PinCheck::couldNotCheck, 0}));
        EXPECT_TRUE(lock->locked.peek());
        EXPECT_EQ(store->entries().value(qm::TokenStorageService::appLockKey), nextText);
        EXPECT_EQ(lock->record.peek()->failedTries, 2);
        lock->onClose();
        lock.reset();
    }
}

// ---- failed saves ---------------------------------------------------------------------------

TEST_F(AppLockFixture, AFailedSaveChangesNothingAndOpensNothing)
{
    struct Case
    {
        const char* name;
        bool startOn;
        std::function<QCoro::Task<bool>(AppLockService&)> act;
    } cases[] = {
        {"turnOn", false, [](AppLockService& l) { return l.turnOn(kOtherPin); }},
        {"changePin", true, [](AppLockService& l) { return l.changePin(kOtherPin); }},
        {"turnOff", true, [](AppLockService& l) { return l.turnOff(); }},
        {"setWait", true, [](AppLockService& l) { return l.setWait(1); }},
        {"skipBackupPin", true, [](AppLockService& l) { return l.skipBackupPin(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->clearFailure();
        store->eraseEntry(qm::TokenStorageService::appLockKey);
        start();
        if (c.startOn) {
            ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
            lock->lockForOpening();
        }
        const auto before = lock->record.peek();
        const auto storedBefore = store->entries().value(qm::TokenStorageService::appLockKey);
        const bool wasLocked = lock->locked.peek();
        failWrites();
        LogCapture log;

        EXPECT_FALSE(finishTask(c.act(*lock)));
        EXPECT_EQ(lock->record.peek(), before);
        EXPECT_EQ(store->entries().value(qm::TokenStorageService::appLockKey), storedBefore);
        EXPECT_EQ(lock->locked.peek(), wasLocked);
        EXPECT_EQ(lock->wait(), 10min);
        EXPECT_EQ(log.texts(QtWarningMsg, QStringLiteral("AppLockService")).size(), 1);
        store->clearFailure();
        if (c.startOn) {
            // The PIN that was set still opens.
            EXPECT_EQ(check(kGoodPin).check, PinCheck::right);
        } else {
            EXPECT_FALSE(lock->isOn());
        }
        lock->onClose();
        lock.reset();
    }
}

TEST_F(AppLockFixture, AnUnreadableRecordAtStartFallsBackToTheHint)
{
    struct Case
    {
        const char* name;
        std::optional<QJsonValue> hint;
        bool on;
    } cases[] = {
        {"hint on", QJsonValue(true), true},
        {"hint off", QJsonValue(false), false},
        {"hint a text", QJsonValue(QStringLiteral("true")), false}, {"no hint", std::nullopt, false},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hint)
            finishTask(box->put(AppLockService::onHintKey, *c.hint));
        else
            finishTask(box->remove(AppLockService::onHintKey));
        failReads();
        LogCapture log;
        start();
        EXPECT_EQ(lock->isOn(), c.on);
        EXPECT_FALSE(lock->hasPin());
        lock->lockForOpening();
        EXPECT_EQ(lock->locked.peek(), c.on);
        const QStringList warnings = log.texts(QtWarningMsg, QStringLiteral("AppLockService"));
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Could not read the app lock record")));
        lock->onClose();
        lock.reset();
        store->clearFailure();
    }
}

// ---- idle and away --------------------------------------------------------------------------

TEST_F(AppLockFixture, LocksAfterTheWaitWithoutActivity)
{
    start();
    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    clock.advance(9min + 55s);
    EXPECT_FALSE(lock->locked.peek());
    clock.advance(5s);
    EXPECT_TRUE(lock->locked.peek());
    EXPECT_FALSE(lock->tickerRunning());

    // Activity is ignored while locked; the unlock starts the idle time afresh.
    clock.advance(3min);
    lock->noteActivity();
    ASSERT_EQ(check(kGoodPin).check, PinCheck::right);
    clock.advance(9min + 55s);
    EXPECT_FALSE(lock->locked.peek());
    lock->noteActivity();
    clock.advance(9min + 55s);
    EXPECT_FALSE(lock->locked.peek());
    clock.advance(5s);
    EXPECT_TRUE(lock->locked.peek());
}

TEST_F(AppLockFixture, TheWaitFollowsSetWait)
{
    start();
    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    const int writes = store->writeCount();
    for (int refused : {15, 0, -5, 120})
        EXPECT_FALSE(finishTask(lock->setWait(refused))) << refused;
    EXPECT_EQ(store->writeCount(), writes);
    EXPECT_EQ(lock->wait(), 10min);

    clock.advance(9min);
    ASSERT_TRUE(finishTask(lock->setWait(30)));
    EXPECT_EQ(lock->wait(), 30min);
    EXPECT_EQ(stored()->waitMinutes, 30);
    clock.advance(29min + 55s); // counted from the change, not from the start
    EXPECT_FALSE(lock->locked.peek());
    clock.advance(5s);
    EXPECT_TRUE(lock->locked.peek());

    // Without a record the wait cannot be set.
    lock->forget();
    EXPECT_FALSE(finishTask(lock->setWait(5)));
}

TEST_F(AppLockFixture, ARunningTestHoldsTheIdleLockButNotTheAwayRule)
{
    start();
    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    int test = 0;
    lock->holdIdleLock(&test);
    clock.advance(45min);
    EXPECT_FALSE(lock->locked.peek());

    // Leaving the application for the wait locks it even so.
    source->post(AppLifecycleEvent::hide);
    clock.advance(9min + 55s);
    EXPECT_FALSE(lock->locked.peek());
    clock.advance(5s);
    EXPECT_TRUE(lock->locked.peek());
    lock->releaseIdleLock(&test);
}

TEST_F(AppLockFixture, AfterTheTestEndsTheIdleTimeCountsFromThatMoment)
{
    start();
    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    int test = 0, other = 0;
    lock->holdIdleLock(&test);
    lock->holdIdleLock(&other);
    clock.advance(20min);
    lock->releaseIdleLock(&other);
    clock.advance(15min); // one holder is left
    EXPECT_FALSE(lock->locked.peek());
    lock->releaseIdleLock(&test);
    lock->releaseIdleLock(&test); // a second release changes nothing
    clock.advance(9min + 55s);
    EXPECT_FALSE(lock->locked.peek());
    clock.advance(5s);
    EXPECT_TRUE(lock->locked.peek());
}

TEST_F(AppLockFixture, ComingBackInTimeClearsTheAwayTime)
{
    start();
    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    int test = 0;
    lock->holdIdleLock(&test);
    for (AppLifecycleEvent away :
         {AppLifecycleEvent::hide, AppLifecycleEvent::inactive, AppLifecycleEvent::pause}) {
        source->post(away);
        clock.advance(4min);
        source->post(AppLifecycleEvent::resume);
        EXPECT_FALSE(lock->locked.peek());
    }
    // Three short absences of 4 minutes never add up to the wait.
    clock.advance(20min);
    EXPECT_FALSE(lock->locked.peek());

    // Away for longer than the wait: locked in the background, and still on coming back.
    source->post(AppLifecycleEvent::hide);
    clock.advance(12min);
    EXPECT_TRUE(lock->locked.peek());
    source->post(AppLifecycleEvent::show);
    EXPECT_TRUE(lock->locked.peek());
    lock->releaseIdleLock(&test);
}

TEST_F(AppLockFixture, EveryKeyEventCountsAsActivityAndStillArrives)
{
    start();
    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    KeyReceiver receiver;
    clock.advance(9min);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&receiver, &press);
    EXPECT_EQ(receiver.keys, 1);
    clock.advance(9min);
    EXPECT_FALSE(lock->locked.peek());
    clock.advance(1min);
    EXPECT_TRUE(lock->locked.peek());

    // After close the handler is gone and no timer is left.
    ASSERT_EQ(check(kGoodPin).check, PinCheck::right);
    lock->onClose();
    EXPECT_FALSE(lock->tickerRunning());
    clock.advance(9min);
    QCoreApplication::sendEvent(&receiver, &press);
    EXPECT_EQ(receiver.keys, 2);
}

// ---- the fingerprint preference and Windows Hello --------------------------------------------

TEST_F(AppLockFixture, TheFingerprintPreferenceMovesIntoTheLock)
{
    struct Case
    {
        const char* name;
        AppLockPlatform platform;
        bool preference;
        bool flagOn;
        std::optional<bool> movedBefore;
        bool moves;
    } cases[] = {
        {"Windows", kWindows, true, true, std::nullopt, true},
        {"elsewhere", kLinux, true, true, std::nullopt, true},
        {"preference off", kWindows, false, true, std::nullopt, false},
        {"already moved", kWindows, true, true, true, false},
        {"switch off", kWindows, true, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->eraseEntry(qm::TokenStorageService::appLockKey);
        finishTask(prefs->setEnabled(c.preference));
        if (c.movedBefore)
            finishTask(box->put(AppLockService::movedKey, *c.movedBefore));
        else
            finishTask(box->remove(AppLockService::movedKey));
        flag = c.flagOn;
        start(c.platform);

        if (!c.moves) {
            EXPECT_FALSE(lock->record.peek().has_value());
            EXPECT_FALSE(stored().has_value());
        } else {
            const AppLockRecord expected = AppLockRecord::onDefaults().copyWith(
                {.biometrics = true, .windowsHelloOnce = c.platform.isWindows});
            EXPECT_EQ(lock->record.peek(), expected);
            EXPECT_EQ(stored(), expected);
            EXPECT_EQ(box->get(AppLockService::movedKey), QJsonValue(true));
            EXPECT_TRUE(lock->isOn());
            EXPECT_EQ(lock->offersBiometrics(), c.platform.isWindows);
        }
        lock->onClose();
        lock.reset();
    }
}

TEST_F(AppLockFixture, AMoveThatCannotBeSavedIsTriedAgainNextTime)
{
    finishTask(prefs->setEnabled(true));
    failWrites();
    start(kWindows);
    EXPECT_TRUE(lock->isOn()); // in force for this run
    EXPECT_FALSE(box->get(AppLockService::movedKey).toBool(false));
    store->clearFailure();
    finishTask(lock->load());
    EXPECT_TRUE(stored().has_value());
    EXPECT_EQ(box->get(AppLockService::movedKey), QJsonValue(true));
}

TEST_F(AppLockFixture, WindowsHelloOpensAMovedLockOnce)
{
    finishTask(prefs->setEnabled(true));
    start(kWindows);
    storeRecord(lock->record.peek()->copyWith({.failedTries = 3}));
    finishTask(lock->load());
    lock->lockForOpening();
    ASSERT_TRUE(lock->offersBiometrics());

    ASSERT_TRUE(finishTask(lock->confirmWithBiometrics()));
    EXPECT_EQ(authenticator->lastReason, "Unlock Quillmere");
    EXPECT_EQ(stored()->failedTries, 0);
    EXPECT_TRUE(lock->locked.peek()); // the screen asks for a PIN first
    lock->openAfterConfirmation();
    EXPECT_FALSE(lock->locked.peek());
    lock->lockForOpening();
    lock->openAfterConfirmation(); // used up
    EXPECT_TRUE(lock->locked.peek());

    // Once a PIN is chosen, Windows Hello is no longer offered nor asked.
    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    EXPECT_FALSE(lock->offersBiometrics());
    const int asked = authenticator->asked;
    EXPECT_FALSE(finishTask(lock->confirmWithBiometrics()));
    EXPECT_EQ(authenticator->asked, asked);
}

TEST_F(AppLockFixture, AConfirmationDoesNotOutliveALoadOrASignOut)
{
    for (const char* between : {"load", "forget", "refused"}) {
        SCOPED_TRACE(between);
        store->eraseEntry(qm::TokenStorageService::appLockKey);
        finishTask(box->remove(AppLockService::movedKey));
        finishTask(prefs->setEnabled(true));
        authenticator->passes = true;
        start(kWindows);
        lock->lockForOpening();
        if (QByteArray(between) == "refused") {
            authenticator->passes = false;
            EXPECT_FALSE(finishTask(lock->confirmWithBiometrics()));
            lock->openAfterConfirmation();
            EXPECT_TRUE(lock->locked.peek());
        } else {
            ASSERT_TRUE(finishTask(lock->confirmWithBiometrics()));
            // A sign-out, then the same record loaded again for the next session.
            if (QByteArray(between) == "forget") lock->forget();
            finishTask(lock->load());
            lock->lockForOpening();
            ASSERT_TRUE(lock->locked.peek());
            lock->openAfterConfirmation();
            EXPECT_TRUE(lock->locked.peek());
        }
        lock->onClose();
        lock.reset();
    }
}

// The lock screen turns the lock off (or saves a new PIN) only on a confirmation that is still
// armed: of this generation, not yet used.
TEST_F(AppLockFixture, AConfirmationStaysArmedUntilUsedOrOutlived)
{
    finishTask(prefs->setEnabled(true));
    start(kWindows);
    lock->lockForOpening();
    EXPECT_FALSE(lock->confirmationArmed());
    ASSERT_TRUE(finishTask(lock->confirmWithBiometrics()));
    EXPECT_TRUE(lock->confirmationArmed());
    ASSERT_TRUE(finishTask(lock->turnOff()));
    EXPECT_FALSE(lock->confirmationArmed()); // spent by the turn-off
    EXPECT_FALSE(lock->locked.peek());

    storeRecord(AppLockRecord::offDefaults().copyWith(
        {.enabled = true, .biometrics = true, .windowsHelloOnce = true}));
    finishTask(lock->load());
    lock->lockForOpening();
    ASSERT_TRUE(finishTask(lock->confirmWithBiometrics()));
    finishTask(lock->load());
    EXPECT_FALSE(lock->confirmationArmed()); // a reload ends it
    ASSERT_TRUE(finishTask(lock->confirmWithBiometrics()));
    lock->openAfterConfirmation();
    EXPECT_FALSE(lock->confirmationArmed()); // used to open
}

TEST_F(AppLockFixture, BiometricsReadyAsksThePlatform)
{
    start(kWindows);
    EXPECT_TRUE(finishTask(lock->biometricsReady()));
}

// ---- sign-out and the offer after sign-in -----------------------------------------------------

TEST_F(AppLockFixture, SignOutForgetsTheLockAndOffersItToTheSameUserOnce)
{
    startLocked();
    lock->forget(QStringLiteral("user-1"));
    EXPECT_FALSE(lock->locked.peek());
    EXPECT_FALSE(lock->record.peek().has_value());
    EXPECT_FALSE(lock->tickerRunning());
    EXPECT_EQ(box->get(AppLockService::onHintKey), QJsonValue(false));
    EXPECT_EQ(box->get(AppLockService::offerKey), QJsonValue(QStringLiteral("user-1")));

    EXPECT_TRUE(finishTask(lock->takeOfferFor(QStringLiteral("user-1"))));
    EXPECT_FALSE(finishTask(lock->takeOfferFor(QStringLiteral("user-1"))));

    // Another user gets no offer, and the key goes anyway.
    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    lock->forget(QStringLiteral("user-1"));
    EXPECT_FALSE(finishTask(lock->takeOfferFor(QStringLiteral("user-2"))));
    EXPECT_FALSE(box->contains(AppLockService::offerKey));

    // A lock that was off, or a sign-out without a user, offers nothing.
    lock->forget(QStringLiteral("user-1"));
    EXPECT_FALSE(box->contains(AppLockService::offerKey));
    ASSERT_TRUE(finishTask(lock->turnOn(kGoodPin)));
    lock->forget();
    EXPECT_FALSE(box->contains(AppLockService::offerKey));
}

TEST_F(AppLockFixture, NoOfferWhileTheLockIsUnavailable)
{
    startLocked();
    lock->forget(QStringLiteral("user-1"));
    flag = false;
    EXPECT_FALSE(finishTask(lock->takeOfferFor(QStringLiteral("user-1"))));
    EXPECT_FALSE(box->contains(AppLockService::offerKey));
    EXPECT_FALSE(finishTask(lock->takeOfferFor(std::nullopt)));
}

// ---- the platform and the feature switch ------------------------------------------------------

TEST_F(AppLockFixture, APlatformWithoutTheLockNeverLoadsOne)
{
    storeRecord(AppLockRecord::onDefaults());
    start(AppLockPlatform{.supportsLock = false, .isWindows = false});
    EXPECT_FALSE(lock->available());
    EXPECT_FALSE(lock->record.peek().has_value());
    lock->lockForOpening();
    EXPECT_FALSE(lock->locked.peek());
}

TEST_F(AppLockFixture, TheFeatureSwitchComesFromTheFeatureFlagService)
{
    auto& registry = qm::ServiceRegistry::instance();
    storeRecord(AppLockRecord::onDefaults());
    lock = make(kLinux, /*withFlagReader=*/false);
    finishTask(lock->load());

    EXPECT_FALSE(qm::appLockFlagOn()); // no flag service registered
    EXPECT_FALSE(lock->isOn());

    auto flags = registry.put(std::make_shared<qm::FeatureFlagService>(nullptr, *box));
    finishTask(box->put(qm::FeatureFlagService::storageKey, QJsonObject{{"app_lock", true}}));
    EXPECT_TRUE(qm::appLockFlagOn());
    EXPECT_TRUE(lock->isOn());

    EXPECT_FALSE(qm::appLockIsOn()); // no lock service registered
    registry.put(lock);
    EXPECT_TRUE(qm::appLockIsOn());

    finishTask(box->put(qm::FeatureFlagService::storageKey, QJsonObject{{"app_lock", false}}));
    EXPECT_FALSE(lock->isOn());
    EXPECT_FALSE(qm::appLockIsOn());
    lock->lockForOpening();
    EXPECT_FALSE(lock->locked.peek());

    registry.remove<AppLockService>({}, true);
    registry.remove<qm::FeatureFlagService>({}, true);
}

} // namespace
