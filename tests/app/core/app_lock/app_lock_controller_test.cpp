// The lock screen's controller over a real app lock: the PIN rule on a new PIN, the tries-left
// wording and the lockout (also across a restart), the one-at-a-time rule, Windows Hello for a
// lock without a PIN, saving and confirming a new PIN, turning the lock off from the screen and
// signing out.
#include "app/core/app_lock/app_lock_controller.h"

#include "app_lock_rig.h"
#include "qt_printers.h"
#include "task_probe.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

using qm::AppLockController;
using qm::LockStep;
using qm::test::AppLockRig;
using qm::test::kRigPin;

struct LockControllerTest : ::testing::Test
{
    qm::FakeClock clock;
    qm::ScopedClockOverride clockOverride{clock};
    AppLockRig rig{clock};
    qm::ServiceRegistry registry;
    std::shared_ptr<AppLockController> controller;

    void TearDown() override { closeController(); }

    // Registered as start-up does, so its init and close hooks run.
    void makeController()
    {
        closeController();
        controller = registry.put(std::make_shared<AppLockController>(rig.controllerDeps()));
    }
    void closeController()
    {
        if (controller) registry.remove<AppLockController>({}, true);
        controller.reset();
    }

    // Runs queued work: derivations finish on workers, jobs resume on the event loop.
    void settle()
    {
        for (int round = 0; round < 8; ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    void waitIdle()
    {
        ASSERT_TRUE(qm::testing::spinUntil([&] { return !controller->busy.peek(); }, 10'000));
        settle();
    }
    void submit(const QString& pin)
    {
        controller->submitPin(pin);
        waitIdle();
    }
    // Windows Hello confirmed on a lock without a PIN: the choose step.
    void toChoosePin()
    {
        rig.startLockedWithoutPin();
        makeController();
        controller->useBiometrics();
        waitIdle();
        ASSERT_EQ(controller->step.peek(), LockStep::choosePin);
    }
};

TEST_F(LockControllerTest, EngagingStartsAtUnlockWithAFreshFieldAndPrompt)
{
    rig.startLockedWithPin();
    makeController();
    EXPECT_EQ(controller->step.peek(), LockStep::unlock);
    EXPECT_EQ(controller->attempt.peek(), 1);
    EXPECT_EQ(controller->pinFieldKey.peek(), QStringLiteral("lock-pin-unlock-1"));
    EXPECT_TRUE(controller->hasPin.peek());
    EXPECT_EQ(controller->prompt.peek(), QStringLiteral("Enter your PIN to continue."));
    EXPECT_EQ(controller->name.peek(), QStringLiteral("Ada Lovelace"));
    EXPECT_FALSE(controller->biometricsReady.peek()); // a PIN lock never offers Windows Hello

    submit(QStringLiteral("1357"));
    EXPECT_TRUE(controller->error.peek().has_value());
    // Locking again starts over: no error, a new field.
    rig.lock->forget();
    rig.startLockedWithPin();
    makeController();
    EXPECT_FALSE(controller->error.peek().has_value());
    EXPECT_EQ(controller->step.peek(), LockStep::unlock);
}

TEST_F(LockControllerTest, WrongPinsCountDownAndTheFifthSignsOut)
{
    rig.startLockedWithPin();
    makeController();
    const QStringList expected{
        QStringLiteral("Wrong PIN. 4 tries left."),
            QStringLiteral("Wrong PIN. 3 tries left."),
                           QStringLiteral("Wrong PIN. 2 tries left."),
                                          QStringLiteral("Wrong PIN. One more wrong PIN signs you out."),
                           };
    for (int i = 0; i < expected.size(); ++i) {
        const int before = controller->attempt.peek();
        submit(QStringLiteral("1357"));
        EXPECT_EQ(controller->error.peek(), expected.at(i));
        EXPECT_EQ(controller->attempt.peek(), before + 1); // a fresh field every time
        EXPECT_TRUE(rig.lock->locked.peek());
    }
    EXPECT_EQ(rig.logouts, 0);
    submit(QStringLiteral("1357"));
    EXPECT_EQ(rig.logouts, 1);
    EXPECT_EQ(rig.sessionEndedNotice, AppLockController::lockoutNotice);
    EXPECT_EQ(rig.routes, QStringList{QStringLiteral("/login")});
    EXPECT_FALSE(rig.lock->locked.peek());
    EXPECT_FALSE(controller->signingOut.peek());
}

TEST_F(LockControllerTest, ARightPinAfterFourWrongOnesOpensAndResetsTheCount)
{
    rig.startLockedWithPin();
    makeController();
    for (int i = 0; i < 4; ++i)
        submit(QStringLiteral("1357"));
    ASSERT_EQ(controller->error.peek(), QStringLiteral("Wrong PIN. One more wrong PIN signs you out."));
    submit(kRigPin);
    EXPECT_FALSE(rig.lock->locked.peek());
    ASSERT_TRUE(rig.stored());
    EXPECT_EQ(rig.stored()->failedTries, 0);
    EXPECT_EQ(rig.logouts, 0);
}

TEST_F(LockControllerTest, WrongPinsCountAcrossARestart)
{
    rig.startLockedWithPin();
    makeController();
    for (int i = 0; i < 3; ++i)
        submit(QStringLiteral("1357"));
    EXPECT_EQ(controller->error.peek(), QStringLiteral("Wrong PIN. 2 tries left."));

    // A restart: a new service and controller over the same secure store.
    closeController();
    rig.makeLock();
    rig.lock->lockForOpening();
    makeController();
    EXPECT_FALSE(controller->error.peek().has_value());
    submit(QStringLiteral("1357"));
    EXPECT_EQ(controller->error.peek(), QStringLiteral("Wrong PIN. One more wrong PIN signs you out."));
    submit(QStringLiteral("1357"));
    EXPECT_EQ(rig.logouts, 1);
    EXPECT_EQ(rig.routes, QStringList{QStringLiteral("/login")});
}

TEST_F(LockControllerTest, ASecondSubmissionWhileOneRunsIsIgnored)
{
    rig.startLockedWithPin();
    makeController();
    rig.hasher->holdChecks = true;
    controller->submitPin(QStringLiteral("1357"));
    settle();
    ASSERT_TRUE(controller->busy.peek());
    controller->submitPin(QStringLiteral("1357"));
    controller->useBiometrics();
    clock.advance(1s);
    waitIdle();
    EXPECT_EQ(rig.hasher->checks, 1);
    EXPECT_EQ(rig.stored()->failedTries, 1);
    EXPECT_EQ(controller->error.peek(), QStringLiteral("Wrong PIN. 4 tries left."));
}

TEST_F(LockControllerTest, ALockThatCannotCheckSaysSoAndKeepsTheCount)
{
    rig.startLockedWithPin();
    makeController();
    submit(QStringLiteral("1357"));
    rig.failWrites();
    submit(QStringLiteral("1357"));
    EXPECT_EQ(controller->error.peek(), AppLockController::couldNotCheckMessage);
    rig.failWrites(false);
    EXPECT_EQ(rig.stored()->failedTries, 1);
    EXPECT_TRUE(rig.lock->locked.peek());
}

// The PIN rule on a new PIN: refused ones stay on the step with the reason and a fresh field.
TEST_F(LockControllerTest, TheNewPinFollowsThePinRule)
{
    struct Case
    {
        const char* pin;
        std::optional<QString> refusal;
    };
    const QString repeated = QStringLiteral("Too easy to guess. Avoid one digit repeated.");
    const QString run = QStringLiteral("Too easy to guess. Avoid digits in a row.");
    const std::vector<Case> cases{
        {"1111", repeated},
        {"999999", repeated},
        {"0123", run},
        {"3456", run},
        {"987654", run},
        {"123", QStringLiteral("Use 4 to 6 digits.")},
        {"7890", std::nullopt},
        {"1357", std::nullopt},
        {"246802", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pin);
        closeController();
        rig.store->eraseEntry(qm::TokenStorageService::appLockKey);
        toChoosePin();
        const int before = controller->attempt.peek();
        submit(QString::fromLatin1(c.pin));
        EXPECT_EQ(controller->attempt.peek(), before + 1);
        if (c.refusal) {
            EXPECT_EQ(controller->step.peek(), LockStep::choosePin);
            EXPECT_EQ(controller->error.peek(), c.refusal);
            EXPECT_FALSE(controller->holdsFirstPin());
        } else {
            EXPECT_EQ(controller->step.peek(), LockStep::confirmPin);
            EXPECT_FALSE(controller->error.peek().has_value());
            EXPECT_TRUE(controller->holdsFirstPin());
        }
        closeController();
    }
}

TEST_F(LockControllerTest, WindowsHelloThenANewPinOpensTheLock)
{
    toChoosePin();
    EXPECT_EQ(controller->prompt.peek(),
              QStringLiteral("Windows Hello no longer opens the lock. Choose a PIN of 4 to 6 digits to use instead."));
    submit(QStringLiteral("2468"));
    EXPECT_EQ(controller->pinFieldKey.peek(), QStringLiteral("lock-pin-confirmPin-3"));
    submit(QStringLiteral("2467"));
    EXPECT_EQ(controller->step.peek(), LockStep::choosePin);
    EXPECT_EQ(controller->error.peek(), AppLockController::mismatchMessage);
    submit(QStringLiteral("2468"));
    submit(QStringLiteral("2468"));
    EXPECT_FALSE(rig.lock->locked.peek());
    EXPECT_TRUE(rig.lock->hasPin());
    EXPECT_FALSE(controller->holdsFirstPin()); // dropped once the lock opened
    EXPECT_EQ(qm::test::finishTask(rig.lock->checkPin(QStringLiteral("2468"), false)).check,
                                   qm::PinCheck::right);
}

TEST_F(LockControllerTest, ANewPinThatCouldNotBeSavedLeavesTheLockShut)
{
    toChoosePin();
    submit(QStringLiteral("2468"));
    rig.failWrites();
    submit(QStringLiteral("2468"));
    EXPECT_TRUE(rig.lock->locked.peek());
    EXPECT_EQ(controller->step.peek(), LockStep::confirmPin);
    EXPECT_EQ(controller->error.peek(), AppLockController::saveFailedMessage);
    // Once the store takes writes again, the same confirmation goes through.
    rig.failWrites(false);
    submit(QStringLiteral("2468"));
    EXPECT_FALSE(rig.lock->locked.peek());
}

TEST_F(LockControllerTest, ANewPinNeedsAConfirmationThatIsStillCurrent)
{
    toChoosePin();
    submit(QStringLiteral("2468"));
    // The session's lock is read again meanwhile: the confirmation is of an earlier generation.
    qm::test::finishTask(rig.lock->load());
    rig.lock->lockForOpening();
    controller->step.set(LockStep::confirmPin);
    submit(QStringLiteral("2468"));
    EXPECT_TRUE(rig.lock->locked.peek());
    EXPECT_FALSE(rig.lock->hasPin());
    EXPECT_EQ(controller->step.peek(), LockStep::unlock);
}

TEST_F(LockControllerTest, TurningTheLockOffNeedsTheCurrentConfirmation)
{
    toChoosePin();
    qm::test::finishTask(rig.lock->load());
    rig.lock->lockForOpening();
    controller->step.set(LockStep::choosePin);
    controller->turnLockOff();
    waitIdle();
    EXPECT_TRUE(rig.lock->locked.peek());
    EXPECT_TRUE(rig.stored()->enabled);
    EXPECT_EQ(controller->error.peek(), AppLockController::confirmationExpiredMessage);

    // Confirmed again, the way off is open.
    controller->useBiometrics();
    waitIdle();
    ASSERT_EQ(controller->step.peek(), LockStep::choosePin);
    controller->turnLockOff();
    waitIdle();
    EXPECT_FALSE(rig.lock->locked.peek());
    EXPECT_FALSE(rig.stored()->enabled);
}

TEST_F(LockControllerTest, TurningTheLockOffThatCouldNotBeSavedKeepsItShut)
{
    toChoosePin();
    rig.failWrites();
    controller->turnLockOff();
    waitIdle();
    EXPECT_TRUE(rig.lock->locked.peek());
    EXPECT_EQ(controller->error.peek(), AppLockController::turnOffFailedMessage);
}

TEST_F(LockControllerTest, WindowsHelloRefusedIsNotAWrongPin)
{
    rig.startLockedWithoutPin();
    makeController();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return controller->biometricsReady.peek(); }));
    EXPECT_FALSE(controller->hasPin.peek());
    EXPECT_EQ(controller->prompt.peek(), QStringLiteral("Use Windows Hello, or sign in with your password."));
    rig.hello->passes = false;
    controller->useBiometrics();
    waitIdle();
    EXPECT_EQ(controller->error.peek(), AppLockController::notRecognisedWithoutPin);
    EXPECT_EQ(controller->step.peek(), LockStep::unlock);
    EXPECT_EQ(rig.stored()->failedTries, 0);
    EXPECT_TRUE(rig.lock->locked.peek());
}

TEST_F(LockControllerTest, WithoutAReadyWindowsHelloOnlyTheWayOutRemains)
{
    rig.hello->enrolled = false;
    rig.startLockedWithoutPin();
    makeController();
    settle();
    EXPECT_FALSE(controller->biometricsReady.peek());
    EXPECT_EQ(controller->prompt.peek(), QStringLiteral("Sign in with your password to continue."));
}

TEST_F(LockControllerTest, UsePasswordInsteadSignsOutWithoutANoticeAndCoversUntilDone)
{
    rig.startLockedWithPin();
    makeController();
    rig.holdLogout = true;
    controller->usePasswordInstead();
    settle();
    EXPECT_TRUE(controller->busy.peek());
    EXPECT_TRUE(controller->signingOut.peek());
    clock.advance(1s);
    waitIdle();
    EXPECT_EQ(rig.logouts, 1);
    EXPECT_FALSE(rig.sessionEndedNotice.has_value());
    EXPECT_EQ(rig.routes, QStringList{QStringLiteral("/login")});
    EXPECT_FALSE(controller->signingOut.peek());
}

TEST_F(LockControllerTest, AFailedSignOutLeavesTheScreenInPlace)
{
    rig.startLockedWithPin();
    makeController();
    rig.logoutFails = true;
    controller->usePasswordInstead();
    waitIdle();
    EXPECT_TRUE(rig.lock->locked.peek());
    EXPECT_FALSE(controller->busy.peek());
    EXPECT_FALSE(controller->signingOut.peek());
    EXPECT_TRUE(rig.routes.isEmpty());
    EXPECT_EQ(controller->error.peek(), AppLockController::signOutFailedMessage);
}

} // namespace
