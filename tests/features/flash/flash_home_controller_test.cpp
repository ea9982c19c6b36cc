// The flash home's controller over the real FlashService against the fake service with the demo
// data: what the load gathers, where a tap on a subject leads, one start at a time, nothing
// after the page closed, the refresh after a refused recommended start, the sources requests
// and choices, and the daily reminder with its time picker.
#include "app/core/navigation/routes.h"
#include "demo_data.h"
#include "flash_home_bench.h"
#include "qt_printers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

using qm::FlashController;
namespace FlashSource = qm::FlashSource;
using qm::Routes;
using qm::flashhometest::FlashHomeBench;
using qm::test::Failure;
using qm::test::FakeResponse;
using namespace std::chrono_literals;

const QString kPhysics = QStringLiteral("space-phy-ss2");
const QString kMechanics = QStringLiteral("course-mech");
const QString kGeneric = QStringLiteral("Something went wrong. Please try again.");

// The fake service with the demo data, listening before the bench is made over it.
struct DemoService : qm::test::FakeService
{
    DemoService()
    {
        qm::test::installDemoData(*this);
        start();
    }
};

class FlashHomeController : public ::testing::Test
{
protected:
    qm::api::FlashTodaySubjectDto subject(const QString& courseId) const
    {
        for (const auto& s : bench.current->todaySubjects())
            if (s.courseId == courseId) return s;
        ADD_FAILURE() << "no subject " << courseId.toStdString();
        return {};
    }
    qm::api::FlashCourseDto course(const QString& courseId) const
    {
        for (const auto& c : bench.current->courses.peek())
            if (c.courseId == courseId) return c;
        ADD_FAILURE() << "no course " << courseId.toStdString();
        return {};
    }
    static QStringList courseIds(const std::vector<qm::api::FlashTodaySubjectDto>& subjects)
    {
        QStringList ids;
        for (const auto& s : subjects)
            ids << s.courseId.value_or(QString());
        return ids;
    }
    bool waitIdle(FlashController& c)
    {
        const bool idle = qm::testing::spinUntil([&] { return !c.starting.peek(); }, 10000);
        bench.settle();
        return idle;
    }

    DemoService service;
    FlashHomeBench bench{service};
};

TEST_F(FlashHomeController, TheLoadGathersCoursesTheSummaryAndToday)
{
    auto c = bench.controller();
    EXPECT_FALSE(c->error.peek());
    EXPECT_EQ(c->courses.peek().size(), 8u);
    EXPECT_EQ(c->todaySubjects().size(), 6u);
    EXPECT_EQ(courseIds(c->readySubjects()), (QStringList{kMechanics, QStringLiteral("course-organic")}));
    EXPECT_EQ(courseIds(c->customSubjects()),
              (QStringList{kMechanics, QStringLiteral("course-waves"),
                                                      QStringLiteral("course-organic"),
                                                                     QStringLiteral("course-electricity")}));
    QStringList others;
    for (const auto& other : c->otherCourses())
        others << other.courseId.value_or(QString());
    EXPECT_EQ(others, (QStringList{QStringLiteral("course-cells"), QStringLiteral("course-geography")}));
    EXPECT_EQ(c->todayAnswered(), 5);
    EXPECT_EQ(c->todayCorrect(), 4);
    EXPECT_EQ(c->streakDays(), 4);
    EXPECT_TRUE(c->reminderOn());
    EXPECT_EQ(c->reminderTime(), QStringLiteral("18:30"));
}

TEST_F(FlashHomeController, WithoutTheDailyFlashTodayIsNotAskedFor)
{
    bench.dailyOn = false;
    bench.controller();
    EXPECT_TRUE(service.requestsTo("GET", "/api/v1/flash/today").empty());
    EXPECT_EQ(service.requestsTo("GET", "/api/v1/flash/summary").size(), 1u);
}

TEST_F(FlashHomeController, WithoutASummaryTheDefaultsShow)
{
    service.failAlways("GET", "/api/v1/flash/summary", Failure::status(404, "NOT_FOUND", "No flash."));
    auto c = bench.controller();
    EXPECT_FALSE(c->error.peek());
    EXPECT_EQ(c->reminderTime(), FlashController::defaultReminderTime);
    EXPECT_FALSE(c->reminderOn());
    EXPECT_EQ(c->todayAnswered(), 0);
    EXPECT_EQ(c->todayCorrect(), 0);
    EXPECT_EQ(c->streakDays(), 0);
}

TEST_F(FlashHomeController, AFailedLoadKeepsTheCoursesItHad)
{
    auto c = bench.controller();
    service.failNext("GET", "/api/v1/flash/today", Failure::status(500, "BOOM", "Today is down."));
    c->load();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !c->loading.peek(); }, 10000));
    EXPECT_EQ(c->error.peek(), QStringLiteral("Today is down."));
    EXPECT_EQ(c->courses.peek().size(), 8u);
    EXPECT_FALSE(c->firstLoading.peek());

    // The next load clears the error.
    c->load();
    EXPECT_TRUE(c->refreshing.peek());
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !c->loading.peek(); }, 10000));
    EXPECT_FALSE(c->error.peek());
}

TEST_F(FlashHomeController, ATapOnASubjectGoesWhereItsStateSays)
{
    auto c = bench.controller();
    const QVariantMap title{{QStringLiteral("title"), QStringLiteral("PHY 202 \u00B7 Waves and optics")}};
    c->openSubject(subject(QStringLiteral("course-waves")));         // done: its topic states
    c->openSubject(subject(QStringLiteral("course-electricity")));   // nothing today: custom Flash
    c->openSubject(subject(QStringLiteral("course-further-maths"))); // no topic states: the picker
    ASSERT_EQ(bench.opened.size(), 3u);
    EXPECT_EQ(bench.opened[0].route, Routes::flashTopicsPath(kPhysics, QStringLiteral("course-waves")));
    EXPECT_EQ(bench.opened[0].arguments.toMap(), title);
    EXPECT_EQ(bench.opened[1].route, Routes::flashCustomPath(kPhysics, QStringLiteral("course-electricity")));
    EXPECT_EQ(bench.opened[2].route,
              Routes::flashPickPath(QStringLiteral("space-mth-ss2"), QStringLiteral("course-further-maths")));

    // Due: today's recommended session starts and the player opens.
    c->openSubject(subject(kMechanics));
    EXPECT_EQ(c->starting.peek(), kPhysics + QStringLiteral("/") + kMechanics);
    ASSERT_TRUE(waitIdle(*c));
    ASSERT_EQ(service.requestsTo("POST", "/api/v1/flash/recommended").size(), 1u);
    ASSERT_EQ(bench.opened.size(), 4u);
    EXPECT_TRUE(bench.opened[3].route.startsWith(u"/home/test/flash-test-"));
    EXPECT_TRUE(bench.opened[3].route.endsWith(u"?flash=1"));
    EXPECT_EQ(bench.infos.size(), 1u);
    EXPECT_EQ(bench.flash->topicFor(kPhysics, kMechanics), std::nullopt);

    // A subject without both ids goes nowhere.
    qm::api::FlashTodaySubjectDto orphan;
    orphan.courseId = kMechanics;
    c->openSubject(orphan);
    EXPECT_EQ(bench.opened.size(), 4u);
}

TEST_F(FlashHomeController, WithTopicStatesOffEverySubjectOpensThePicker)
{
    bench.statesOn = false;
    auto c = bench.controller();
    EXPECT_TRUE(c->readySubjects().empty());
    EXPECT_TRUE(c->customSubjects().empty());
    c->openSubject(subject(kMechanics));
    c->openSubject(subject(QStringLiteral("course-electricity")));
    EXPECT_EQ(bench.openedRoutes(),
              (std::vector<QString>{Routes::flashPickPath(kPhysics, kMechanics),
                                    Routes::flashPickPath(kPhysics, QStringLiteral("course-electricity"))}));
    EXPECT_TRUE(service.requestsTo("POST", "/api/v1/flash/recommended").empty());
}

TEST_F(FlashHomeController, OneStartAtATime)
{
    auto c = bench.controller();
    qm::test::FakeGate started;
    service.failNext("POST", "/api/v1/flash/sessions", Failure::held(started));
    c->startCourse(course(QStringLiteral("course-cells")));
    c->startCourse(course(QStringLiteral("course-cells")));
    c->startCourse(course(kMechanics));
    c->startAny();
    c->startRecommended(subject(kMechanics));
    EXPECT_EQ(c->starting.peek(), QStringLiteral("demo-vask-1/course-cells"));
    started.open();
    ASSERT_TRUE(waitIdle(*c));
    EXPECT_EQ(service.requestsTo("POST", "/api/v1/flash/sessions").size(), 1u);
    EXPECT_TRUE(service.requestsTo("POST", "/api/v1/flash/recommended").empty());
    EXPECT_EQ(bench.opened.size(), 1u);
    // The first demo session carries a note.
    EXPECT_EQ(bench.infos, (std::vector<QString>{
                               QStringLiteral("One reminder question from a passed topic is mixed in.")}));

    // Once it ended, the next start goes.
    c->startAny();
    EXPECT_EQ(c->starting.peek(), FlashController::anyKey);
    ASSERT_TRUE(waitIdle(*c));
    EXPECT_EQ(bench.opened.size(), 2u);
}

TEST_F(FlashHomeController, AnUnavailableCourseIsNeverStarted)
{
    auto c = bench.controller();
    c->startCourse(course(QStringLiteral("course-geography")));
    EXPECT_FALSE(c->starting.peek());
    bench.settle();
    EXPECT_TRUE(service.requestsTo("POST", "/api/v1/flash/sessions").empty());
}

TEST_F(FlashHomeController, TheSourceModeIsSentOnlyWithTheMixControls)
{
    auto c = bench.controller();
    c->startCourse(course(QStringLiteral("course-cells")));
    ASSERT_TRUE(waitIdle(*c));
    bench.mixOn = true;
    c->startCourse(course(QStringLiteral("course-cells")));
    ASSERT_TRUE(waitIdle(*c));
    const auto posts = service.requestsTo("POST", "/api/v1/flash/sessions");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_FALSE(posts[0].json.object().contains("sourceMode"));
    EXPECT_EQ(posts[1].json.object().value("sourceMode").toString(), QStringLiteral("BLEND"));
    EXPECT_EQ(posts[1].json.object().value("count").toInt(), 5);
}

TEST_F(FlashHomeController, TheServersSourceModeIsKeptForTheCourse)
{
    auto c = bench.controller();
    const auto biology = course(QStringLiteral("course-cells"));
    service.failNext(
        "POST", "/api/v1/flash/sessions",
        Failure::answer(FakeResponse::json(
            200, QJsonObject{{"testId", "t-9"}, {"attemptId", "a-9"}, {"sourceMode", "PAST_PAPER"}})));
    c->startCourse(biology);
    ASSERT_TRUE(waitIdle(*c));
    EXPECT_EQ(bench.openedRoutes(), (std::vector<QString>{Routes::flashTakePath("t-9", "a-9")}));
    EXPECT_EQ(c->sourceModeOf(biology), FlashSource::pastPaper);
    EXPECT_EQ(bench.flash->sourceModeFor(QStringLiteral("demo-vask-1"), QStringLiteral("course-cells")),
                                         FlashSource::pastPaper);
}

TEST_F(FlashHomeController, AStartWithoutASessionIsReportedAsAFailure)
{
    auto c = bench.controller();
    service.failNext("POST", "/api/v1/flash/sessions",
                     Failure::answer(FakeResponse::json(200, QJsonObject{{"testId", "t-1"}})));
    c->startAny();
    ASSERT_TRUE(waitIdle(*c));
    EXPECT_TRUE(bench.opened.empty());
    EXPECT_EQ(bench.errors, (std::vector<QString>{kGeneric}));
}

TEST_F(FlashHomeController, AClosedPageNeverOpensThePlayer)
{
    for (const bool recommended : {false, true}) {
        SCOPED_TRACE(recommended ? "recommended start" : "course start");
        auto c = bench.controller();
        bench.opened.clear();
        const std::string path = recommended ? "/api/v1/flash/recommended" : "/api/v1/flash/sessions";
        qm::test::FakeGate started;
        service.failNext("POST", path, Failure::held(started));
        if (recommended)
            c->startRecommended(subject(kMechanics));
        else
            c->startCourse(course(kMechanics));
        ASSERT_TRUE(started.waitForHeld());
        bench.close();
        EXPECT_TRUE(c->isClosed());
        const int before = bench.answers.value();
        started.open(); // the session arrives for a page that is gone
        ASSERT_TRUE(bench.answers.waitFor(before + 1));
        EXPECT_TRUE(bench.opened.empty());
        EXPECT_TRUE(bench.infos.empty());
        EXPECT_TRUE(bench.errors.empty());
    }
}

TEST_F(FlashHomeController, ALateLoadOrSaveWritesNothingOnAClosedPage)
{
    auto c = bench.controller();
    qm::test::FakeGate late;
    service.failNext("GET", "/api/v1/flash/courses",
                     Failure::answer(FakeResponse::json(200, QJsonObject{{"items", QJsonArray{}}})).until(late));
    service.failNext("PUT", "/api/v1/flash/reminder", Failure::held(late));
    c->load();
    c->setReminderOn(false);
    ASSERT_TRUE(late.waitForHeld(2));
    bench.close();
    const int before = bench.answers.value();
    late.open();
    ASSERT_TRUE(bench.answers.waitFor(before + 2));
    EXPECT_EQ(c->courses.peek().size(), 8u);
    EXPECT_TRUE(bench.successes.empty());
}

TEST_F(FlashHomeController, ARefusedRecommendedStartReadsTodayAgainOnlyFor409And422)
{
    struct Case
    {
        int status;
        bool refreshes;
    };
    for (const Case& each : {Case{409, true}, Case{422, true}, Case{400, false}, Case{500, false}}) {
        SCOPED_TRACE(each.status);
        auto c = bench.controller();
        bench.errors.clear();
        service.clearRequests();
        service.failNext("POST", "/api/v1/flash/recommended",
                         Failure::status(each.status, "FLASH_REFUSED", "Today's Flash is already done."));
        c->startRecommended(subject(kMechanics));
        ASSERT_TRUE(waitIdle(*c));
        bench.settle();
        EXPECT_EQ(bench.errors.size(), 1u);
        EXPECT_TRUE(bench.opened.empty());
        EXPECT_EQ(service.requestsTo("GET", "/api/v1/flash/today").size(), each.refreshes ? 1u : 0u);
    }
}

TEST_F(FlashHomeController, OnlyTheLatestSourcesRequestTouchesTheSources)
{
    auto c = bench.controller();
    qm::test::FakeGate older;
    service.failNext("GET", "/api/v1/flash/sources", Failure::status(500, "BOOM", "Sources are down.").until(older));
    c->loadSources(course(kMechanics));
    EXPECT_TRUE(c->sourcesLoading.peek());
    ASSERT_TRUE(older.waitForHeld());
    c->loadSources(course(QStringLiteral("course-cells")));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !c->sourcesLoading.peek(); }));
    const int before = bench.answers.value();
    older.open(); // the older request's failure comes last
    ASSERT_TRUE(bench.answers.waitFor(before + 1));
    EXPECT_FALSE(c->sourcesError.peek());
    EXPECT_EQ(c->sources.peek().size(), 4u);
    EXPECT_FALSE(c->sourcesLoading.peek());

    // A failure of the latest request shows.
    service.failNext("GET", "/api/v1/flash/sources", Failure::status(500, "BOOM", "Sources are down."));
    c->loadSources(course(kMechanics));
    EXPECT_TRUE(c->sources.peek().empty());
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !c->sourcesLoading.peek(); }, 10000));
    EXPECT_EQ(c->sourcesError.peek(), QStringLiteral("Sources are down."));
}

TEST_F(FlashHomeController, ASourceIsAcceptedOnlyWhenOffered)
{
    auto c = bench.controller();
    const auto biology = course(QStringLiteral("course-cells"));
    c->loadSources(biology);
    // Still loading: only Blend goes.
    EXPECT_FALSE(c->chooseSource(biology, FlashSource::taught));
    EXPECT_TRUE(c->chooseSource(biology, FlashSource::blend));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !c->sourcesLoading.peek(); }, 10000));
    EXPECT_FALSE(c->chooseSource(biology, FlashSource::pastPaper)); // not offered
    EXPECT_FALSE(c->chooseSource(biology, QStringLiteral("ELSEWHERE")));
    EXPECT_TRUE(c->chooseSource(biology, FlashSource::syllabus));
    EXPECT_EQ(c->sourceModeOf(biology), FlashSource::syllabus);
    bench.settle();
    EXPECT_EQ(bench.flash->sourceModeFor(QStringLiteral("demo-vask-1"), QStringLiteral("course-cells")),
                                         FlashSource::syllabus);
    // A course the page never chose for reads what the device remembers, else Blend.
    EXPECT_EQ(c->sourceModeOf(course(kMechanics)), FlashSource::blend);
    EXPECT_EQ(c->sourceModeOf(qm::api::FlashCourseDto{}), FlashSource::blend);
}

TEST_F(FlashHomeController, TheReminderSavesAndConfirms)
{
    auto c = bench.controller();
    c->setReminderTime(7, 5);
    EXPECT_TRUE(c->savingReminder.peek());
    c->setReminderOn(false); // a second save while one runs is dropped
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !c->savingReminder.peek(); }, 10000));
    const auto puts = service.requestsTo("PUT", "/api/v1/flash/reminder");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].json.object(), (QJsonObject{{"enabled", true}, {"time", "07:05"}}));
    EXPECT_EQ(bench.successes,
              (std::vector<QString>{QStringLiteral("We will remind you at 07:05 each day.")}));
    EXPECT_EQ(c->reminderTime(), QStringLiteral("07:05"));

    c->setReminderOn(false);
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !c->savingReminder.peek(); }, 10000));
    EXPECT_EQ(bench.successes.back(), FlashController::reminderOffMessage);
    EXPECT_FALSE(c->reminderOn());
    EXPECT_EQ(
        service.requestsTo("PUT", "/api/v1/flash/reminder").back().json.object().value("time").toString(),
        QStringLiteral("07:05"));

    // A failed save shows the error and leaves what the server stored.
    service.failNext("PUT", "/api/v1/flash/reminder", Failure::status(500, "BOOM", "Could not save."));
    c->setReminderOn(true);
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !c->savingReminder.peek(); }, 10000));
    EXPECT_EQ(bench.errors, (std::vector<QString>{QStringLiteral("Could not save.")}));
    EXPECT_FALSE(c->reminderOn());
}

TEST_F(FlashHomeController, AStoredTimeIsReadLeniently)
{
    struct Case
    {
        const char* stored;
        int hour, minute;
    };
    for (const Case& each :
         {Case{"19:00", 19, 0}, Case{"7:30", 7, 30}, Case{"07:05", 7, 5}, Case{"x:y", 19, 0},
          Case{"ab:15", 19, 15}, Case{"8", 8, 0}, Case{"", 19, 0}, Case{"25:61", 19, 0}, Case{"-1:-5", 19, 0},
          Case{" 6 : 45 ", 6, 45}, Case{"6:4.5", 6, 0}}) {
        SCOPED_TRACE(each.stored);
        EXPECT_EQ(FlashController::readClock(QString::fromLatin1(each.stored)),
                  (qm::ReminderClock{each.hour, each.minute}));
    }
    EXPECT_EQ(FlashController::clockText(7, 5), QStringLiteral("07:05"));
    EXPECT_EQ(FlashController::clockText(23, 59), QStringLiteral("23:59"));
    // On screen the stored time reads on the 24-hour clock, two digits each, however loosely written.
    EXPECT_EQ(FlashController::clockLabel(QStringLiteral("18:30")), QStringLiteral("18:30"));
    EXPECT_EQ(FlashController::clockLabel(QStringLiteral("0:15")), QStringLiteral("00:15"));
    EXPECT_EQ(FlashController::clockLabel(QStringLiteral("x:y")), QStringLiteral("19:00"));
}

TEST_F(FlashHomeController, ThePickerStartsAtTheStoredTimeAndItsChoiceIsSaved)
{
    service.failAlways("GET", "/api/v1/flash/summary",
                       Failure::answer(FakeResponse::json(
                           200, QJsonObject{{"reminderEnabled", true}, {"reminderTime", "7:30"}})));
    auto c = bench.controller();
    c->pickReminderTime(); // cancelled
    bench.settle();
    ASSERT_EQ(bench.asked.size(), 1u);
    EXPECT_EQ(bench.asked[0], QTime(7, 30));
    EXPECT_TRUE(service.requestsTo("PUT", "/api/v1/flash/reminder").empty());

    bench.pickAnswer = QTime(6, 45);
    c->pickReminderTime();
    ASSERT_TRUE(qm::testing::spinUntil(
        [&] {
            return !service.requestsTo("PUT", "/api/v1/flash/reminder").empty() && !c->savingReminder.peek();
        },
        10000));
    EXPECT_EQ(service.requestsTo("PUT", "/api/v1/flash/reminder")[0].json.object(),
              (QJsonObject{{"enabled", true}, {"time", "06:45"}}));
}

TEST_F(FlashHomeController, TheMascotPreferenceIsKeptOnlyWithTheService)
{
    auto c = bench.controller();
    EXPECT_FALSE(c->vaskerHidden());
    c->setVaskerHidden(true);
    EXPECT_TRUE(c->vaskerHidden());
    EXPECT_TRUE(bench.vaskerPrefs->hidden().peek());

    bench.vasker = false;
    auto without = bench.controller();
    EXPECT_FALSE(without->hasVaskerPrefs());
    EXPECT_FALSE(without->vaskerHidden());
    without->setVaskerHidden(false);
    EXPECT_TRUE(bench.vaskerPrefs->hidden().peek());
}

} // namespace
