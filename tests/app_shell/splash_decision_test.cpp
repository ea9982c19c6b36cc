// The splash decision: where each start goes, and that it always ends in exactly one
// replacement of the whole stack, at most one page on top.
#include "app/core/navigation/routes.h"
#include "app/features/splash/controllers/session_check_ahead.h"
#include "app/features/splash/controllers/splash_controller.h"
#include "platform/state/clock.h"
#include "qt_printers.h"
#include "task_probe.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace {

struct Start
{
    const char* name;
    bool signedIn = false;
    std::optional<QString> invite{};
    std::optional<QString> linkRoute{};
    std::optional<QString> alertRoute{};
    bool reviewJoined = false;
    bool lockAvailable = false;
    bool biometric = false;
};

struct Outcome
{
    QString offAll;
    QVariant arguments;
    QStringList pushed;
    bool warmedUp = false;
    bool lockLoaded = false;
    bool lockEngaged = false;
    int offAllCount = 0;
};

QCoro::Task<bool> answer(bool value) { co_return value; }

QCoro::Task<std::optional<QString>> text(std::optional<QString> value) { co_return value; }

QCoro::Task<std::optional<QString>> failingText()
{
    throw std::runtime_error("link store broke");
    co_return std::nullopt;
}

QCoro::Task<> done() { co_return; }

// Answers an hour on, far past the splash's patience; `ended` is set once it has.
QCoro::Task<bool> neverAnswers(qm::Clock* clock, bool* ended)
{
    co_await clock->sleep(std::chrono::hours(1));
    *ended = true;
    co_return true;
}

qm::SplashController::Inputs inputsFor(const Start& start, Outcome& out)
{
    qm::SplashController::Inputs in;
    in.hasSession = [&start] { return answer(start.signedIn); };
    in.warmUp = [&out] { out.warmedUp = true; };
    in.takeInviteToken = [&start] { return text(start.invite); };
    in.takePendingOpenRoute = [&start] { return text(start.linkRoute); };
    in.takeLaunchRoute = [&start] { return text(start.alertRoute); };
    in.reviewJoined = [&start] { return start.reviewJoined; };
    in.lockAvailable = [&start] { return start.lockAvailable; };
    in.loadLock = [&out] {
        out.lockLoaded = true;
        return done();
    };
    in.lockForOpening = [&out] { out.lockEngaged = true; };
    in.biometricEnabled = [&start] { return start.biometric; };
    in.offAllNamed = [&out](const QString& route, const QVariant& arguments) {
        out.offAll = route;
        out.arguments = arguments;
        ++out.offAllCount;
    };
    in.toNamed = [&out](const QString& route) { out.pushed.append(route); };
    return in;
}

Outcome decide(qm::SplashController::Inputs in, Outcome& out)
{
    qm::SplashController controller(std::move(in));
    auto probe = qm::testing::watch(controller.decide());
    EXPECT_TRUE(qm::testing::spinUntil([&] { return probe->done; }));
    EXPECT_TRUE(probe->succeeded());
    return out;
}

} // namespace

TEST(SplashDecision, EachStartLandsOnItsPage)
{
    const QString invitePage = qm::Routes::groupJoinPath(QStringLiteral("tok12345"));
    const struct
    {
        Start start;
        QString offAll;
        QStringList pushed;
    } cases[] = {
        {{"signed out"}, qm::Routes::login, {}},
        {{"signed in", true}, qm::Routes::homeFeed, {}},
        {{"signed in with a link page", true, {}, QStringLiteral("/home/tests")},
          qm::Routes::homeFeed,
          {QStringLiteral("/home/tests")}},
         {{"link page is the home feed", true, {}, qm::Routes::homeFeed}, qm::Routes::homeFeed, {}},
         {{"exam alert page", true, {}, {}, QStringLiteral("/home/timetable")},
           qm::Routes::homeFeed,
           {QStringLiteral("/home/timetable")}},
          {{"link page wins over the alert",
            true,
            {},
            QStringLiteral("/home/tests"), QStringLiteral("/home/timetable")},
            qm::Routes::homeFeed,
            {QStringLiteral("/home/tests")}},
            {{"signed in with an invite", true, QStringLiteral("tok12345"), QStringLiteral("/home/tests")},
              qm::Routes::homeFeed, {invitePage}},
             {{"signed out with an invite", false, QStringLiteral("tok12345")}, invitePage, {}},
              {{"empty invite counts as none", false, QString()}, qm::Routes::login, {}},
              {{"signed in on a review device", true, {}, {}, {}, true},
               qm::Routes::homeFeed,
               {qm::Routes::reviewSession}},
              {{"signed out on a review device", false, {}, {}, {}, true}, qm::Routes::reviewSession, {}},
              {{"invite wins over the review", false, QStringLiteral("tok12345"), {}, {}, true},
                invitePage,
                {}},
               {{"app lock available: biometric not consulted", true, {}, {}, {}, false, true, true},
                qm::Routes::homeFeed,
                {}},
               {{"signed out: biometric ignored", false, {}, {}, {}, false, false, true},
                qm::Routes::login,
                {}},
             };
    for (const auto& c : cases) {
        Outcome out;
        decide(inputsFor(c.start, out), out);
        EXPECT_EQ(out.offAllCount, 1) << c.start.name;
        EXPECT_EQ(out.offAll, c.offAll) << c.start.name;
        EXPECT_EQ(out.pushed, c.pushed) << c.start.name;
        EXPECT_EQ(out.warmedUp, c.start.signedIn) << c.start.name;
        EXPECT_EQ(out.lockEngaged, c.start.signedIn && c.start.lockAvailable) << c.start.name;
    }
}

TEST(SplashDecision, TheBiometricLockCarriesTheInviteAndThePageOn)
{
    Start start{"biometric", true, QStringLiteral("tok12345"), QStringLiteral("/home/tests")};
    start.biometric = true;
    Outcome out;
    decide(inputsFor(start, out), out);
    EXPECT_EQ(out.offAllCount, 1);
    EXPECT_EQ(out.offAll, qm::Routes::lock);
    EXPECT_TRUE(out.pushed.isEmpty());
    const QVariantMap arguments = out.arguments.toMap();
    EXPECT_EQ(arguments.value(QStringLiteral("invite")).toString(), QStringLiteral("tok12345"));
    EXPECT_EQ(arguments.value(QStringLiteral("open")).toString(), QStringLiteral("/home/tests"));
}

TEST(SplashDecision, ASessionCheckThatHangsCountsAsSignedOutAfterFiveSeconds)
{
    qm::FakeClock clock;
    qm::ScopedClockOverride useClock(clock);
    Start start{"hanging"};
    Outcome out;
    auto in = inputsFor(start, out);
    bool checkEnded = false;
    in.hasSession = [&clock, &checkEnded] { return neverAnswers(&clock, &checkEnded); };
    qm::SplashController controller(std::move(in));
    auto probe = qm::testing::watch(controller.decide());
    clock.advance(std::chrono::milliseconds(4999));
    qm::testing::drainEvents();
    EXPECT_EQ(out.offAllCount, 0);
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return probe->done; }));
    EXPECT_EQ(out.offAll, qm::Routes::login);
    EXPECT_EQ(out.offAllCount, 1);
    EXPECT_FALSE(out.warmedUp);
    // The check the splash gave up on still ends, so nothing of it waits past the test.
    clock.advance(std::chrono::hours(1));
    EXPECT_TRUE(qm::testing::spinUntil([&] { return checkEnded; }));
}

TEST(SplashDecision, AFailingStepStillEndsInOneNavigation)
{
    Start start{"link read fails", true};
    Outcome out;
    auto in = inputsFor(start, out);
    in.takePendingOpenRoute = failingText;
    in.takeInviteToken = failingText;
    decide(std::move(in), out);
    EXPECT_EQ(out.offAllCount, 1);
    EXPECT_EQ(out.offAll, qm::Routes::homeFeed);
    EXPECT_TRUE(out.pushed.isEmpty());
}

namespace {

// The start's own check, answering `value` (or failing) once `clock` has moved `after` on.
QCoro::Task<bool> earlyCheck(qm::Clock* clock, std::chrono::milliseconds after, bool value, bool fails)
{
    if (after.count() > 0) co_await clock->sleep(after);
    if (fails) throw std::runtime_error("the keyring broke");
    co_return value;
}

} // namespace

TEST(SplashDecision, TheCheckBegunAtStartAnswersTheFirstDecisionAndALaterOneReadsAfresh)
{
    using std::chrono::milliseconds;
    const struct
    {
        const char* name;
        milliseconds answersAfter; // after the decision began; 0: before it
        bool signedIn;
        bool fails;
        QString offAll;
    } cases[] = {
        {"answered before the splash's frame, signed in", milliseconds(0), true, false, qm::Routes::homeFeed},
        {"answered before the splash's frame, signed out", milliseconds(0), false, false, qm::Routes::login},
        {"still reading when the decision begins", milliseconds(40), true, false, qm::Routes::homeFeed},
        {"the read fails before the decision", milliseconds(0), true, true, qm::Routes::login},
        {"the read fails while the decision waits", milliseconds(40), true, true, qm::Routes::login},
    };
    for (const auto& c : cases) {
        qm::FakeClock clock;
        qm::ScopedClockOverride useClock(clock);
        qm::SessionCheckAhead ahead(earlyCheck(&clock, c.answersAfter, c.signedIn, c.fails));
        int freshReads = 0;
        auto fresh = [&freshReads] {
            ++freshReads;
            return answer(false);
        };
        Start start{c.name};
        Outcome out;
        auto in = inputsFor(start, out);
        in.hasSession = [&ahead, &fresh] { return ahead.take(fresh); };
        qm::SplashController controller(std::move(in));
        auto probe = qm::testing::watch(controller.decide());
        if (c.answersAfter.count() > 0) {
            qm::testing::drainEvents();
            EXPECT_EQ(out.offAllCount, 0) << c.name;
            clock.advance(c.answersAfter);
        }
        ASSERT_TRUE(qm::testing::spinUntil([&] { return probe->done; })) << c.name;
        EXPECT_EQ(out.offAllCount, 1) << c.name;
        EXPECT_EQ(out.offAll, c.offAll) << c.name;
        EXPECT_EQ(out.warmedUp, c.offAll == qm::Routes::homeFeed) << c.name;
        EXPECT_EQ(freshReads, 0) << c.name << ": the store was read a second time";

        // A later check (the splash opened again) does not reuse the start's answer.
        auto second = qm::testing::watch(ahead.take(fresh));
        ASSERT_TRUE(qm::testing::spinUntil([&] { return second->done; })) << c.name;
        EXPECT_EQ(freshReads, 1) << c.name;
    }
}
