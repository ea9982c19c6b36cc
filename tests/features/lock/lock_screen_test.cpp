// The fingerprint lock screen "/lock" through the screen harness over a fake Windows Hello: the
// prompt at once, cancel and retry as often as wanted, no usable Windows Hello, what opens
// after unlocking (an invite only as a valid token, a route only when the table knows it) and
// the way back to the password. Shots under shots/lock/.
#include "app/core/app_lock/biometric_service.h"
#include "app/core/navigation/routes.h"
#include "app/features/lock/bindings/lock_binding.h"
#include "app/features/lock/controllers/lock_controller.h"
#include "app/features/lock/views/lock_view.h"

#include "qt_printers.h"
#include "screen_harness.h"
#include "task_probe.h"

#include <QDir>
#include <QLabel>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <deque>

namespace {

using qm::LockController;
using qm::LockPhase;

// Windows Hello as a test wants it: available or not, and the answers of the next prompts
// (held open until answered when the queue is empty and `hold` is set).
class FakeBiometrics : public qm::BiometricService
{
public:
    FakeBiometrics() : BiometricService(nullptr, qm::AppLockPlatform{.supportsLock = true, .isWindows = true})
    {}

    bool available = true;
    std::deque<bool> answers;
    int prompts = 0;
    QString lastReason;

    QCoro::Task<bool> isAvailable() override { co_return available; }
    QCoro::Task<bool> authenticate(QString reason) override
    {
        ++prompts;
        lastReason = reason;
        if (answers.empty()) co_return false;
        const bool answer = answers.front();
        answers.pop_front();
        co_return answer;
    }
};

qm::RouteEntry placeholderEntry(const QString& pattern)
{
    qm::RouteEntry entry;
    entry.pattern = pattern;
    entry.view = [pattern](const qm::RouteContext&) -> QWidget* {
        auto* page = new QLabel(pattern);
        page->setObjectName(QStringLiteral("placeholder"));
        page->setTextFormat(Qt::PlainText);
        return page;
    };
    return entry;
}

qm::RouteEntry lockEntry()
{
    qm::RouteEntry entry;
    entry.pattern = qm::Routes::lock;
    entry.binding = std::make_shared<qm::LockBinding>();
    entry.view = [](const qm::RouteContext& route) -> QWidget* { return new qm::LockView(route); };
    return entry;
}

QVariantMap handOver(std::optional<QString> invite, std::optional<QString> open)
{
    return QVariantMap{{LockController::inviteArgument, invite ? QVariant(*invite) : QVariant()},
                       {LockController::openArgument, open ? QVariant(*open) : QVariant()}};
}

class LockScreenTest : public ::testing::Test
{
protected:
    qm::test::ScreenHarness screen;
    std::shared_ptr<FakeBiometrics> biometrics = std::make_shared<FakeBiometrics>();

    void SetUp() override
    {
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/lock"));
        screen.registry().put<qm::BiometricService>(biometrics);
        screen.setRoutes({lockEntry(), placeholderEntry(qm::Routes::homeFeed),
                          placeholderEntry(qm::Routes::login), placeholderEntry(qm::Routes::groupJoin),
                          placeholderEntry(qm::Routes::tests), placeholderEntry(qm::Routes::testDetail)});
    }
    void TearDown() override { screen.registry().remove<qm::BiometricService>({}, true); }

    QStringList stack()
    {
        QStringList paths;
        for (const auto& page : screen.navigator().stack())
            paths.append(page.path);
        return paths;
    }
    bool openLock(const QVariant& arguments = {})
    {
        if (!screen.open(qm::Routes::lock, arguments)) return false;
        screen.settle();
        return true;
    }
};

TEST_F(LockScreenTest, CancelledPromptsCanBeRetriedUntilOnePasses)
{
    biometrics->answers = {false, false};
    ASSERT_TRUE(openLock());
    ASSERT_TRUE(screen.waitFor(QStringLiteral("fingerprint-lock-retry")));
    EXPECT_EQ(biometrics->lastReason, QStringLiteral("Unlock Quillmere"));
    EXPECT_EQ(screen.text(QStringLiteral("fingerprint-lock-message")),
                          QStringLiteral("Unlock cancelled. Try again, or sign in with your password."));
    EXPECT_EQ(screen.find(QStringLiteral("fingerprint-lock-spinner")), nullptr);
    screen.shotSet(QStringLiteral("lock/failed"));
    ASSERT_TRUE(screen.click(QStringLiteral("fingerprint-lock-retry")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("fingerprint-lock-retry")));
    EXPECT_EQ(biometrics->prompts, 2);
    biometrics->answers = {true};
    ASSERT_TRUE(screen.click(QStringLiteral("fingerprint-lock-retry")));
    ASSERT_TRUE(screen.waitUntil([&] { return stack() == QStringList{qm::Routes::homeFeed}; }));
    EXPECT_EQ(biometrics->prompts, 3);
}

TEST_F(LockScreenTest, WhileThePromptIsOpenTheSpinnerShows)
{
    // A prompt that never answers keeps the first phase on screen.
    struct Hanging : FakeBiometrics
    {
        QCoro::Task<bool> authenticate(QString) override
        {
            ++prompts;
            co_await screenSleep();
            co_return false;
        }
        static QCoro::Task<> screenSleep() { co_await qm::Clock::instance().sleep(std::chrono::hours(1)); }
    };
    auto hanging = std::make_shared<Hanging>();
    screen.registry().remove<qm::BiometricService>({}, true);
    screen.registry().put<qm::BiometricService>(hanging);
    ASSERT_TRUE(openLock());
    ASSERT_TRUE(screen.waitFor(QStringLiteral("fingerprint-lock-spinner")));
    EXPECT_EQ(screen.text(QStringLiteral("fingerprint-lock-message")),
                          QStringLiteral("Confirm your fingerprint to continue."));
    EXPECT_EQ(screen.find(QStringLiteral("fingerprint-lock-retry")), nullptr);
    EXPECT_NE(screen.find(QStringLiteral("fingerprint-lock-password")), nullptr);
    screen.shotSet(QStringLiteral("lock/authenticating"));
    // A retry while the prompt is open asks nothing more.
    screen.registry().find<LockController>()->retry();
    screen.settle();
    EXPECT_EQ(hanging->prompts, 1);
    // The prompt ends (refused) within the test: nothing is left waiting on its clock.
    screen.fakeClock()->advance(std::chrono::hours(1));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("fingerprint-lock-retry")));
}

TEST_F(LockScreenTest, WithoutWindowsHelloOnlyThePasswordRemains)
{
    biometrics->available = false;
    ASSERT_TRUE(openLock());
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.registry().find<LockController>()->phase.peek() == LockPhase::unavailable; }));
    screen.settle();
    EXPECT_EQ(screen.text(
        QStringLiteral("fingerprint-lock-message")),
        QStringLiteral("Fingerprint unlock is unavailable on this device. Sign in with your password."));
    EXPECT_EQ(screen.find(QStringLiteral("fingerprint-lock-retry")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("fingerprint-lock-spinner")), nullptr);
    EXPECT_EQ(biometrics->prompts, 0);
    screen.shotSet(QStringLiteral("lock/unavailable"));
    ASSERT_TRUE(screen.click(QStringLiteral("fingerprint-lock-password")));
    ASSERT_TRUE(screen.waitUntil([&] { return stack() == QStringList{qm::Routes::login}; }));
}

// What lies on the home feed after unlocking, by what was handed over.
TEST_F(LockScreenTest, UnlockingOpensOnlyValidInvitesAndKnownRoutes)
{
    struct Case
    {
        const char* name;
        std::optional<QString> invite;
        std::optional<QString> open;
        QStringList stack;
    };
    const QString feed = qm::Routes::homeFeed;
    const std::vector<Case> cases{
        {"nothing", std::nullopt, std::nullopt, {feed}},
        {"an invite wins over the route",
         QStringLiteral("Abc_12-XYZ"), QStringLiteral("/home/tests"), {feed, QStringLiteral("/invite/Abc_12-XYZ")}},
             {"the home feed alone", std::nullopt, feed, {feed}},
             {"a known route",
              std::nullopt,
              QStringLiteral("/home/test/t-42"), {feed, QStringLiteral("/home/test/t-42")}},
              {"a short invite is dropped",
               QStringLiteral("abc"), QStringLiteral("/home/tests"), {feed, QStringLiteral("/home/tests")}},
                   {"an invite that reaches elsewhere is dropped",
                    QStringLiteral("../../home/admin?x"), std::nullopt, {feed}},
                    {"an unknown route is dropped",
                     std::nullopt,
                     QStringLiteral("/home/nowhere/at/all"), {feed}},
                     {"not a path", std::nullopt, QStringLiteral("https://example.com/home/tests"), {feed}},
                      {"the lock again", std::nullopt, QStringLiteral("/lock"), {feed}},
                       {"the splash again", std::nullopt, QStringLiteral("/splash"), {feed}},
                      };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        biometrics->answers = {true};
        ASSERT_TRUE(openLock(handOver(c.invite, c.open)));
        ASSERT_TRUE(screen.waitUntil([&] { return !stack().contains(qm::Routes::lock); }));
        screen.settle();
        EXPECT_EQ(stack(), c.stack);
    }
}

TEST_F(LockScreenTest, ArgumentsThatAreNotAMapHandNothingOver)
{
    biometrics->answers = {true};
    ASSERT_TRUE(openLock(QVariant(QStringLiteral("/home/tests"))));
    ASSERT_TRUE(screen.waitUntil([&] { return stack() == QStringList{qm::Routes::homeFeed}; }));
}

TEST_F(LockScreenTest, SignInWithPasswordKeepsTheSessionStored)
{
    int locked = 0;
    qm::RouteEntry entry = lockEntry();
    entry.binding = qm::makeBinding([&locked, this](const qm::RouteContext& route) {
        route.services().lazyPut<LockController>([&locked, this] {
            LockController::Deps deps;
            deps.biometrics = biometrics;
            deps.lockSession = [&locked] { ++locked; };
            deps.offAllNamed = [this](const QString& path, const QVariant& arguments) {
                screen.navigator().replaceAll(path, arguments);
            };
            deps.toNamed = [this](const QString& path) { screen.navigator().push(path); };
            return std::make_shared<LockController>(std::move(deps), std::nullopt, std::nullopt);
        });
    });
    screen.setRoutes({entry, placeholderEntry(qm::Routes::login)});
    biometrics->answers = {false};
    ASSERT_TRUE(openLock());
    ASSERT_TRUE(screen.waitFor(QStringLiteral("fingerprint-lock-retry")));
    ASSERT_TRUE(screen.click(QStringLiteral("fingerprint-lock-password")));
    ASSERT_TRUE(screen.waitUntil([&] { return stack() == QStringList{qm::Routes::login}; }));
    EXPECT_EQ(locked, 1);
}

TEST(LockRoutes, OnlyPathsOfTheTableOtherThanSplashAndLockOpen)
{
    EXPECT_TRUE(LockController::isOpenableRoute(QStringLiteral("/home/tests")));
    EXPECT_TRUE(LockController::isOpenableRoute(QStringLiteral("/home/test/t-1?from=alert")));
    EXPECT_TRUE(LockController::isOpenableRoute(QStringLiteral("/review/session")));
    EXPECT_FALSE(LockController::isOpenableRoute(QStringLiteral("/splash")));
    EXPECT_FALSE(LockController::isOpenableRoute(QStringLiteral("/lock")));
    EXPECT_FALSE(LockController::isOpenableRoute(QStringLiteral("home/tests")));
    EXPECT_FALSE(LockController::isOpenableRoute(QStringLiteral("/home//tests")));
    EXPECT_FALSE(LockController::isOpenableRoute(QString()));
}

} // namespace
