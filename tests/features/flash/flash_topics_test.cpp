// The topic states page through the screen harness against the demo: every state and every step
// of a topic test, today's Flash line, the starts (one at a time, none from a closed page), the
// 409 reload, the switch-off and not-applied states, a failed load and a failed refresh; and the
// controller's wording rules over plain states. Shots go to shots/flash/.
#include "flash_topics_rig.h"

#include "app/features/flash/topics/flash_topics_controller.h"
#include "platform/state/clock.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"

#include <QJsonArray>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>

namespace qm::flashtopicstest {
namespace {

using test::Failure;
using namespace std::chrono_literals;

// The demo's course with a topic at every step of a topic test (Mechanics itself tells the
// class's story: its topics as far as they are taught).
const QString kSteps = QStringLiteral("course-flash-steps");

class FlashTopicsScreen : public FlashTopicsRig
{
protected:
    bool openTopics(const QVariant& arguments = titled(), const QString& course = kSteps)
    {
        return screen.open(Routes::flashTopicsPath(kSpace, course), arguments) && screen.waitUntil([&] {
            return screen.find<QWidget>("flash-topics-list") || screen.find<QWidget>("flash-topics-error") ||
                   screen.find<QWidget>("flash-topics-off") ||
                   screen.find<QWidget>("flash-topics-not-applied");
        });
    }
    bool showAll()
    {
        return tap("flash-topics-more") &&
               screen.waitUntil([&] { return screen.find<QWidget>("flash-topic-topic-heat") != nullptr; });
    }
    QMButton* action(const QString& topicId) { return screen.find<QMButton>("flash-topic-test-" + topicId); }
    // The state's one action replaces the page with the flash picker, titled as this one.
    void openPickerFrom(const char* key)
    {
        auto* button = screen.find<QWidget>(key)->findChild<QMButton*>();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), "Open Flash topics");
        button->click();
        ASSERT_TRUE(screen.waitUntil([&] { return patterns() == std::vector<QString>{Routes::flashPick}; }));
        ASSERT_TRUE(screen.waitFor("flash-pick-list"));
    }
};

TEST_F(FlashTopicsScreen, ShowsEveryStateAndEveryStepOfATopicTest)
{
    setup({});
    ASSERT_TRUE(openTopics());
    ASSERT_TRUE(screen.find<QWidget>("flash-topics-list"));
    EXPECT_EQ(screen.text("flash-topics-section-ready"), "READY FOR THE TEST · 1");
    EXPECT_EQ(screen.text("flash-topics-section-preparing"), "PREPARING · 1");
    EXPECT_EQ(screen.text("flash-topics-section-passed"), "PASSED · 1");
    EXPECT_EQ(screen.text("flash-topics-section-not-taught"), "NOT TAUGHT YET · 1");
    EXPECT_EQ(screen.text("flash-topics-line"), "Questions from the topics you're preparing.");
    EXPECT_EQ(action("topic-forces")->text(), "Start topic test");
    EXPECT_EQ(screen.text("flash-topic-line-topic-forces"),
              "Topic test · 10 questions · 30 min · pass mark 80%");
    EXPECT_EQ(screen.text("flash-topic-line-topic-energy"),
              "Its topic test is being prepared. Pull down to refresh.");
    EXPECT_FALSE(action("topic-energy"));
    EXPECT_FALSE(screen.find<QWidget>("flash-topic-test-block-topic-motion")); // passed: no block
    EXPECT_FALSE(screen.find<QWidget>("flash-topic-test-block-topic-momentum"));
    screen.shotSet(QStringLiteral("flash/topic-states"));

    ASSERT_TRUE(showAll());
    EXPECT_FALSE(screen.find<QWidget>("flash-topics-more")); // the last page is in
    EXPECT_EQ(screen.text("flash-topics-section-ready"), "READY FOR THE TEST · 4");
    EXPECT_EQ(screen.text("flash-topics-line"),
              "Questions from the topics you're preparing, with 1 reminder.");
    struct Step
    {
        const char* topic;
        const char* button; // empty: none
        bool enabled;
    };
    for (const Step& step :
         {Step{"topic-vectors", "Resume", true}, Step{"topic-projectiles", "Sit it now", true},
          Step{"topic-circular", "Start the retake", true}, Step{"topic-gravity", "", false},
          Step{"topic-statics", "", false}, Step{"topic-fluids", nullptr, false},
          Step{"topic-elasticity", nullptr, false}}) {
        SCOPED_TRACE(step.topic);
        QMButton* button = action(step.topic);
        if (!step.button) {
            EXPECT_FALSE(button);
            continue;
        }
        ASSERT_TRUE(button);
        if (*step.button) {
            EXPECT_EQ(button->text(), step.button);
        }
        EXPECT_EQ(button->isEnabled(), step.enabled);
    }
    EXPECT_TRUE(action("topic-gravity")->text().startsWith("Retake opens "));
    EXPECT_TRUE(action("topic-statics")->text().startsWith("Opens by "));
    EXPECT_EQ(screen.text("flash-topic-line-topic-circular"),
              "Last score 65%, the pass mark is 80%. Your retake is open: a fresh paper.");
    EXPECT_EQ(screen.text("flash-topic-line-topic-fluids"),
              "Part of this topic is taught. Its test opens when the whole topic is.");
    EXPECT_EQ(screen.text("flash-topic-line-topic-elasticity"),
              "Ticked today. Its topic test is being prepared.");
    EXPECT_TRUE(screen.text("flash-topic-remark-topic-circular").contains("under the 80% pass mark"));
    EXPECT_TRUE(screen.text("flash-topic-remark-topic-heat").startsWith("You passed. "));
    screen.shotSet(QStringLiteral("flash/topic-states-all"));
    // For looking at: the steps further down (held, retake not open, part taught, ticked today).
    auto* scroll = screen.find<QScrollArea>("flash-topics-list");
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() * 2 / 3);
    screen.shotSet(QStringLiteral("flash/topic-states-steps"));
}

TEST_F(FlashTopicsScreen, MechanicsShowsTheTopicsAsFarAsTheClassWasTaught)
{
    setup({});
    ASSERT_TRUE(openTopics(titled(), kCourse));
    ASSERT_TRUE(screen.find<QWidget>("flash-topics-list"));
    // Kinematics passed; Forces and Newton's laws ready, its checked test open; Work and energy
    // preparing, its test waiting for the tutor's check; Momentum and collisions not yet.
    EXPECT_EQ(screen.text("flash-topics-section-ready"), "READY FOR THE TEST · 1");
    EXPECT_EQ(screen.text("flash-topics-section-preparing"), "PREPARING · 1");
    EXPECT_EQ(screen.text("flash-topics-section-passed"), "PASSED · 1");
    EXPECT_EQ(screen.text("flash-topics-section-not-taught"), "NOT TAUGHT YET · 1");
    ASSERT_TRUE(action("topic-forces"));
    EXPECT_EQ(action("topic-forces")->text(), "Start topic test");
    EXPECT_EQ(screen.text("flash-topic-line-topic-forces"),
              "Topic test · 20 questions · 30 min · pass mark 80%");
    ASSERT_TRUE(action("topic-energy"));
    EXPECT_FALSE(action("topic-energy")->isEnabled());
    EXPECT_TRUE(action("topic-energy")->text().startsWith("Opens by "));
    EXPECT_TRUE(screen.text("flash-topic-line-topic-energy").startsWith("Your tutor is checking this test."));
    EXPECT_FALSE(screen.find<QWidget>("flash-topics-more"));
    screen.shotSet(QStringLiteral("flash/topic-states-mechanics"));
}

TEST_F(FlashTopicsScreen, TodaysFlashStartsForgetsTheTopicAndReloadsWhenThePlayerCloses)
{
    setup({});
    auto remembered = flash->rememberTopic(kSpace, kSteps, QStringLiteral("topic-forces"));
    qm::testing::settleBox(*box);
    ASSERT_TRUE(openTopics());
    const std::size_t loads = requests("GET", "/api/v1/flash/topic-states");
    ASSERT_TRUE(tap("flash-topics-start"));
    ASSERT_TRUE(waitForThePlayer());
    EXPECT_TRUE(playerPath().startsWith("/home/test/flash-test-"));
    EXPECT_TRUE(playerPath().endsWith("?flash=1"));
    EXPECT_EQ(flash->topicFor(kSpace, kSteps), std::nullopt);
    EXPECT_EQ(requests("POST", "/api/v1/flash/recommended"), 1u);
    EXPECT_EQ(lastBody("POST", "/api/v1/flash/recommended").value("courseId").toString(), kSteps);
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return requests("GET", "/api/v1/flash/topic-states") > loads; }));
    ASSERT_TRUE(
        screen.waitUntil([&] { return !screen.registry().find<FlashTopicsController>()->loading(); }));
}

TEST_F(FlashTopicsScreen, OneStartAtATimeAndNoneOpensThePlayerFromAClosedPage)
{
    setup({});
    ASSERT_TRUE(openTopics());
    qm::test::FakeGate session;
    screen.service().failNext("POST", "/api/v1/flash/recommended", Failure::held(session));
    ASSERT_TRUE(tap("flash-topics-start"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find<QMButton>("flash-topics-start")->busy(); }));
    // While it starts: every other start and "Custom" are off, and a second press does nothing.
    EXPECT_FALSE(screen.find<QWidget>("flash-topics-custom")->isEnabled());
    EXPECT_FALSE(action("topic-forces")->isEnabled());
    auto topics = screen.registry().find<FlashTopicsController>();
    topics->startRecommended();
    topics->startTopicTest(topics->ready().front());
    screen.shot(QStringLiteral("flash/topic-states-starting"));
    ASSERT_TRUE(session.waitForHeld());
    // The page closes before the answer comes.
    ASSERT_TRUE(screen.open(kElsewhere));
    topics.reset();
    const int before = answers.value();
    session.open();
    ASSERT_TRUE(answers.waitFor(before + 1));
    screen.settle();
    EXPECT_EQ(requests("POST", "/api/v1/flash/recommended"), 1u);
    EXPECT_EQ(requests("POST", "/api/v1/flash/topic-tests/:topicTestId/start"), 0u);
    EXPECT_EQ(patterns(), std::vector<QString>{kElsewhere});
    EXPECT_TRUE(notice().isEmpty());
}

TEST_F(FlashTopicsScreen, ATopicTestOpensAsATestAndRemembersWhereItCameFrom)
{
    setup({});
    ASSERT_TRUE(openTopics(titled(QStringLiteral("PHY 201 · Physics of motion"))));
    ASSERT_TRUE(tap("flash-topic-test-topic-forces"));
    ASSERT_TRUE(waitForThePlayer());
    EXPECT_EQ(playerPath(), Routes::testTakePath("test-tt-forces", "attempt-tt-forces"));
    const auto origin = flash->topicTestFor(QStringLiteral("test-tt-forces"));
    ASSERT_TRUE(origin.has_value());
    EXPECT_EQ(origin->topicId, "topic-forces");
    EXPECT_EQ(origin->topicName, "Forces and Newton's laws");
    EXPECT_EQ(origin->subjectName, QStringLiteral("Mechanics")); // the server's course title wins
    // Back from the test, the states are read again.
    const std::size_t loads = requests("GET", "/api/v1/flash/topic-states");
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return requests("GET", "/api/v1/flash/topic-states") > loads; }));
    ASSERT_TRUE(
        screen.waitUntil([&] { return !screen.registry().find<FlashTopicsController>()->loading(); }));
}

TEST_F(FlashTopicsScreen, ARefusedTopicTestShowsTheErrorAndReloadsOnlyAfterAConflict)
{
    struct Case
    {
        int status;
        bool readableBody; // a 409 without one (a proxy's page) is a conflict all the same
        bool reloads;
    };
    for (const Case& c : {Case{409, true, true}, Case{409, false, true}, Case{500, true, false}}) {
        SCOPED_TRACE(c.status);
        SCOPED_TRACE(c.readableBody);
        setup({});
        ASSERT_TRUE(openTopics());
        screen.service().clearRequests();
        screen.service().failNext("POST", "/api/v1/flash/topic-tests/:topicTestId/start",
                                  c.readableBody
                                      ? Failure::status(c.status, "REFUSED", "The paper is being redrawn.")
                                      : Failure::answer(test::FakeResponse::text(c.status, "<html>Conflict</html>",
                                                                                 "text/html")));
        ASSERT_TRUE(tap("flash-topic-test-topic-forces"));
        ASSERT_TRUE(screen.waitUntil([&] { return !notice().isEmpty(); }));
        EXPECT_FALSE(notice().isEmpty());
        ASSERT_TRUE(
            screen.waitUntil([&] { return action("topic-forces") && action("topic-forces")->isEnabled(); }));
        // The reload, when there is one, goes out with the failure's notice.
        if (c.reloads) {
            ASSERT_TRUE(screen.waitUntil([&] { return requests("GET", "/api/v1/flash/topic-states") > 0; }));
        }
        screen.settle();
        EXPECT_EQ(requests("GET", "/api/v1/flash/topic-states") > 0, c.reloads);
        EXPECT_TRUE(playerPath().isEmpty());
        screen.navigator().overlays()->clearNotices();
    }
}

// Opens the page in a state with one action, which replaces it with the flash picker.
TEST_F(FlashTopicsScreen, SwitchedOffItLeadsToTheFlashTopics)
{
    setup({.topicStates = false});
    ASSERT_TRUE(openTopics());
    ASSERT_TRUE(screen.find<QWidget>("flash-topics-off"));
    EXPECT_EQ(requests("GET", "/api/v1/flash/topic-states"), 0u);
    screen.shotSet(QStringLiteral("flash/topic-states-off"));
    openPickerFrom("flash-topics-off");
}

TEST_F(FlashTopicsScreen, AClassThatTicksNoTopicsLeadsToTheFlashTopics)
{
    setup({});
    screen.service().json("GET", "/api/v1/flash/topic-states", 200,
                          R"({"statesApply":false,"items":[],"totalPages":1})");
    ASSERT_TRUE(openTopics());
    ASSERT_TRUE(screen.find<QWidget>("flash-topics-not-applied"));
    screen.shotSet(QStringLiteral("flash/topic-states-not-applied"));
    openPickerFrom("flash-topics-not-applied");
}

TEST_F(FlashTopicsScreen, AFailedLoadOffersRetryAndAFailedRefreshKeepsTheList)
{
    setup({});
    screen.service().failNext("GET", "/api/v1/flash/topic-states",
                              Failure::status(500, "DOWN", "Topics are down."));
    ASSERT_TRUE(openTopics());
    ASSERT_TRUE(screen.find<QWidget>("flash-topics-error"));
    screen.shotSet(QStringLiteral("flash/topic-states-error"));
    auto* retry = screen.find<QWidget>("flash-topics-error")->findChild<QMButton*>();
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(screen.waitFor("flash-topics-list"));
    screen.service().failNext("GET", "/api/v1/flash/topic-states",
                              Failure::status(500, "DOWN", "Topics are down."));
    const QString states = QStringLiteral("/api/v1/flash/topic-states");
    const int before = answers.valueFor(states);
    ASSERT_TRUE(tap("flash-topics-refresh"));
    ASSERT_TRUE(answers.waitFor(states, before + 1)); // the refresh's failure has come
    screen.settle();
    EXPECT_TRUE(screen.find<QWidget>("flash-topics-list"));
    EXPECT_FALSE(screen.find<QWidget>("flash-topics-error"));
    EXPECT_TRUE(screen.find<QWidget>("flash-topic-topic-forces"));
}

TEST_F(FlashTopicsScreen, ATopicWhoseIdEndsAnothersKeyKeepsEachPartApart)
{
    setup({});
    // A topic whose id is another's key suffix: "remark-x" beside "x", which has a re-mark. The
    // card of "remark-x" and the re-mark of "x" share a key; a look-up by kind tells them apart.
    screen.service().json(
        "GET", "/api/v1/flash/topic-states", 200,
        R"({"statesApply":true,"totalPages":1,"items":[)"
        R"({"topicId":"x","title":"Waves","state":"PASSED","passedAt":"2026-11-01T10:00:00Z",)"
        R"("remarkChange":{"previousPercent":70,"newPercent":85,"questionNumber":2}},)"
        R"({"topicId":"remark-x","title":"Optics","state":"PREPARING"}]})");
    ASSERT_TRUE(openTopics());
    ASSERT_TRUE(screen.find<qm::QMCard>("flash-topic-remark-x"));
    ASSERT_TRUE(screen.find<qm::QMCard>("flash-topic-x"));
    auto* remark = screen.find<QLabel>("flash-topic-remark-x");
    ASSERT_TRUE(remark);
    EXPECT_TRUE(remark->text().startsWith("You passed. Your topic test changed from 70% to 85%"));
    EXPECT_EQ(screen.window().findChildren<QLabel*>(QStringLiteral("flash-topic-remark-x")).size(), 1);
}

TEST_F(FlashTopicsScreen, CustomOpensOnTopWithTheTitle)
{
    setup({});
    ASSERT_TRUE(openTopics(QVariant()));
    ASSERT_TRUE(tap("flash-topics-custom"));
    ASSERT_TRUE(screen.waitFor("custom-list"));
    EXPECT_EQ(patterns(), (std::vector<QString>{Routes::flashTopics, Routes::flashCustom}));
    EXPECT_EQ(screen.text("custom-heading"), kLabel); // no route title: the server's course title
}

// --- The controller's wording over plain states

qm::api::FlashTopicStateDto topicIn(const char* state, const char* reminderOn = nullptr)
{
    qm::api::FlashTopicStateDto topic;
    topic.topicId = QString::fromLatin1(state).toLower();
    if (state && *state) topic.state = QString::fromLatin1(state);
    if (reminderOn) topic.nextReminderOn = qm::api::Date::parse(QString::fromLatin1(reminderOn));
    return topic;
}

TEST(FlashTopicsWording, TodaysLineFollowsTheStatesAndTheRemindersDue)
{
    FakeClock clock;
    clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC));
    struct Case
    {
        std::vector<qm::api::FlashTopicStateDto> states;
        bool done;
        const char* line;
        bool recommended;
    };
    const Case cases[] = {
        {{}, false, "Nothing to revise today. Read ahead with Custom Flash.", false},
        {{topicIn("PASSED", "2026-12-30"), topicIn("")},
         false,
         "Nothing to revise today. Read ahead with Custom Flash.",
         false},
        {{topicIn("PASSED", "2026-12-16"), topicIn("PASSED", "2026-12-17")},
         false,
         "2 reminders from topics you passed.",
         true},
        {{topicIn("PASSED", "2026-12-01")}, false, "A reminder from topics you passed.", true},
        {{topicIn("PREPARING"), topicIn("PASSED", "2026-12-10")},
         false,
         "Questions from the topics you're preparing, with 1 reminder.",
         true},
        {{topicIn("READY")}, false, "Questions from the topics you're preparing.", true},
        {{topicIn("READY")}, true, "Done for today. Come back tomorrow for the next one.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FlashTopicsController::Inputs inputs;
        inputs.clock = &clock;
        FlashTopicsController topics(inputs);
        topics.states.set(c.states);
        topics.recommendedDone.set(c.done);
        EXPECT_EQ(topics.recommendedLine(), c.line);
        EXPECT_EQ(topics.anyRecommended(), c.recommended);
    }
}

TEST(FlashTopicsWording, UnknownStatesAreNotTaughtAndTheSubjectDropsTheCode)
{
    FlashTopicsController::Inputs inputs;
    inputs.routeTitle = QStringLiteral("BIO101 · Biology");
    FlashTopicsController topics(inputs);
    topics.states.set({topicIn("READY"), topicIn("SOMETHING"), topicIn(""), topicIn("PASSED")});
    EXPECT_EQ(topics.notTaught().size(), 2u);
    EXPECT_EQ(topics.subjectName(), QStringLiteral("Biology"));
    topics.courseTitle.set(QStringLiteral("BIO101 · Cell biology"));
    EXPECT_EQ(topics.subjectName(), QStringLiteral("Cell biology"));
    EXPECT_EQ(topics.title(), "BIO101 · Biology"); // the route title stays the bar's
    FlashTopicsController untitled(FlashTopicsController::Inputs{});
    EXPECT_EQ(untitled.title(), "Topics");
    EXPECT_EQ(untitled.subjectName(), std::nullopt);
}

} // namespace
} // namespace qm::flashtopicstest
