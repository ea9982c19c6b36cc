// The taught-topics page's wording, and the page as the tutor sees it over the demo service:
// every class topic test state, approving, redrawing and unticking with their questions, a tick
// that draws a test, the All topics switch, topic states off, and shots (shots/flash/).
#include "taught_screen_rig.h"

#include "app/features/flash/taught/controllers/flash_taught_controller.h"
#include "app/features/flash/taught/taught_texts.h"
#include "app/features/flash/taught/widgets/taught_widgets.h"
#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"

#include <QAbstractButton>
#include <QJsonArray>

#include <QScrollArea>
#include <QScrollBar>
#include <atomic>
#include <vector>

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using qm::api::FlashClassTopicTestDto;
using taughttest::TaughtScreenRig;

// --- Wording ------------------------------------------------------------------------------------

TEST(TaughtTexts, TheExplainerFollowsTheOutlinesState)
{
    struct Case
    {
        const char* name;
        taught::PageFacts facts;
        QString lead;
        QString text;
    };
    const QString drawLine =
        u" Ticking a whole topic also draws its topic test for the class: 20 questions, 30 minutes, 80% to pass."_s;
    // A vector: over a plain array of these, g++ 12 takes the optionals that a throwing element
    // would leave behind for uninitialised (-Wmaybe-uninitialized).
    const std::vector<Case> cases = {
        {"taught-only, nothing open",
         {.taughtOnly = true, .statesEnabled = true},
         u"Nothing is open yet."_s,
         u" Students get no Flash or daily-test questions from this course until you tick a topic or switch "
         u"on All "
         u"topics."_s +
             drawLine},
        {"taught-only, ticked, count unknown",
         {.taughtOnly = true, .anyTicked = true},
         {},
         u"Students get questions only from the topics you've ticked. Tick a topic to open it."_s},
        {"taught-only, one ticked",
         {.taughtOnly = true, .anyTicked = true, .tickedTopicCount = 1},
         {},
         u"Students get questions only from the 1 topic you've ticked. Tick a topic to open it."_s},
        {"taught-only, all topics on",
         {.taughtOnly = true, .allTopics = true, .statesEnabled = true},
         {},
         u"Every topic in the outline is open to Flash and daily tests. Your ticks still count: daily tests "
         u"put what "
         u"you taught most recently first, and each ticked topic keeps its topic test."_s},
        {"open outline with a plan",
         {.planActive = true, .statesEnabled = true},
         {},
         u"Every topic in the outline is open to Flash. Ticking your first topic closes the rest: students "
         u"will "
         u"flash only from the topics you tick and those the study plan has opened."_s},
        {"ticked outline, states on",
         {.anyTicked = true, .statesEnabled = true},
         {},
         u"Students flash only from ticked topics. The other topics stay closed until you tick them."_s +
             drawLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto explainer = taught::explainer(c.facts);
        EXPECT_EQ(explainer.lead, c.lead);
        EXPECT_EQ(explainer.text, c.text);
    }
}

TEST(TaughtTexts, CheckLinesOfEachState)
{
    FlashClassTopicTestDto held;
    held.checkStatus = u"HELD"_s;
    held.canEdit = true;
    held.editable = true;
    auto lines = taught::checkLines(held, true);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->chip, u"Waiting for your check"_s);
    EXPECT_EQ(lines->tone, QMStatusTone::caution);
    EXPECT_EQ(lines->line,
              u"Students can't sit it yet. It opens by itself at its time unless you approve it sooner."_s);

    held.canEdit = false; // seen by someone else, in a subject without a tutor
    lines = taught::checkLines(held, false);
    EXPECT_EQ(lines->chip, u"Not checked yet"_s);
    EXPECT_EQ(lines->tone, QMStatusTone::neutral);
    EXPECT_EQ(lines->beside, u"opens to students by itself at its time"_s);
    EXPECT_TRUE(lines->line.isEmpty());
    EXPECT_FALSE(taught::tutorOnlyLine(held, false).has_value());
    EXPECT_EQ(taught::tutorOnlyLine(held, true),
              u"Only the course's tutor can change or approve the paper."_s);

    FlashClassTopicTestDto approved;
    approved.checkStatus = u"APPROVED"_s;
    approved.approvedBy = u"Ada"_s;
    approved.editable = true;
    EXPECT_EQ(taught::checkLines(approved, true)->beside, u"by Ada · open to students"_s);
    approved.approvedByYou = true;
    approved.approvedAt =
        qm::api::Instant::fromQDateTime(QDateTime(QDate(2026, 12, 17), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(taught::checkLines(approved, true)->beside, u"by you, Thu 09:00 · open to students"_s);

    FlashClassTopicTestDto other;
    other.checkStatus = u"SOMETHING"_s;
    EXPECT_FALSE(taught::checkLines(other, true).has_value());
}

TEST(TaughtTexts, HeadlinesQuestionsAndCounts)
{
    FlashClassTopicTestDto test;
    test.questionCount = 20;
    test.editable = true;
    EXPECT_EQ(taught::topicTestHeadline(test), u"Topic test · 20 questions"_s);
    test.editable = false;
    EXPECT_EQ(taught::topicTestHeadline(test),
              u"Topic test · 20 questions · students have sat it, so it can't change"_s);
    test.thin = true;
    EXPECT_EQ(taught::topicTestHeadline(test), u"Topic test · 20 questions: this topic has few questions"_s);
    EXPECT_EQ(taught::redrawQuestion(test).body, u"The 20 questions are replaced. Nobody has sat it yet."_s);
    test.questionCount.reset();
    EXPECT_EQ(taught::redrawQuestion(test).body, u"The questions are replaced. Nobody has sat it yet."_s);
    EXPECT_EQ(taught::subtopicCountTitle(1), u"1 subtopic"_s);
    EXPECT_EQ(taught::subtopicCountTitle(3), u"3 subtopics"_s);
    EXPECT_EQ(taught::untickQuestion(std::nullopt).title, u"Untick this topic?"_s);
    EXPECT_EQ(
        taught::allTopicsQuestion(true, {.title = u"Mechanics"_s}).body,
        u"Students can get questions from every topic in Mechanics's outline, taught or not. Your ticks are kept."_s);
    EXPECT_EQ(
        taught::allTopicsQuestion(false, {}).body,
        u"Nothing is ticked, so students will get no questions from this course until you tick a topic."_s);
    EXPECT_FALSE(taught::whoAndWhen(std::nullopt, std::nullopt).has_value());
    EXPECT_EQ(taught::whoAndWhen(u"Sam"_s, std::nullopt), u"Sam"_s);
}

// --- The page -----------------------------------------------------------------------------------

class TaughtScreen : public ::testing::Test
{
protected:
    // Scrolls the page so that the widget named `key` shows.
    void scrollTo(TaughtScreenRig& rig, const QString& key)
    {
        auto* body = rig.screen.find<QScrollArea>(u"taught-body"_s);
        QWidget* target = rig.screen.find(key);
        if (!body || !target) return;
        rig.screen.settle();
        body->ensureWidgetVisible(target, 0, 40);
        rig.screen.settle();
    }
    void shots(TaughtScreenRig& rig, const QString& name) { rig.screen.shotSet(u"flash/"_s + name); }
    // Waits for the control named `name` to show, then clicks it.
    static ::testing::AssertionResult tap(test::ScreenHarness& s, const QString& name)
    {
        if (!s.waitFor(name)) return ::testing::AssertionFailure() << name.toStdString() << " never showed";
        if (!s.click(name)) return ::testing::AssertionFailure() << name.toStdString() << " took no click";
        return ::testing::AssertionSuccess();
    }
    // Taps `name`, waits for the question `dialog` it asks and answers yes.
    static ::testing::AssertionResult tapAndConfirm(test::ScreenHarness& s, const QString& name,
                                                    const QString& dialog)
    {
        if (auto tapped = tap(s, name); !tapped) return tapped;
        if (!s.waitFor(dialog))
            return ::testing::AssertionFailure() << dialog.toStdString() << " never asked";
        if (!s.click(u"dialog-confirm"_s))
            return ::testing::AssertionFailure() << "no yes on " << dialog.toStdString();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(TaughtScreen, TheTutorSeesEveryTopicTestState)
{
    TaughtScreenRig rig;
    ASSERT_TRUE(rig.openTaught());
    auto& s = rig.screen;
    ASSERT_TRUE(s.waitFor(u"taught-topic-test-topic-energy"_s));
    EXPECT_TRUE(s.find(u"taught-title"_s));
    EXPECT_TRUE(s.find(u"taught-all-topics"_s)); // a taught-only class
    EXPECT_TRUE(s.find(u"taught-held-summary"_s));
    EXPECT_FALSE(s.find(u"taught-open-all"_s)); // taught-only: no clearing
    // Held for the check: approve, review, redraw; no counts.
    for (const char* key :
         {"taught-approve-topic-energy", "taught-review-topic-energy", "taught-redraw-topic-energy"})
        EXPECT_TRUE(s.find(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(s.find(u"taught-counts-topic-energy"_s));
    EXPECT_FALSE(s.find(u"taught-edit-topic-energy"_s)); // the review page edits
    // Checked, nobody has sat it: counts, review and redraw, nothing to approve.
    EXPECT_TRUE(s.find(u"taught-counts-topic-forces"_s));
    EXPECT_TRUE(s.find(u"taught-redraw-topic-forces"_s));
    EXPECT_FALSE(s.find(u"taught-approve-topic-forces"_s));
    // Sat by the class: results and counts, nothing that changes the paper.
    EXPECT_TRUE(s.find(u"taught-results-topic-motion"_s));
    EXPECT_TRUE(s.find(u"taught-counts-topic-motion"_s));
    EXPECT_FALSE(s.find(u"taught-redraw-topic-motion"_s));
    EXPECT_FALSE(s.find(u"taught-approve-topic-motion"_s));
    // Not ticked: no test row.
    EXPECT_FALSE(s.find(u"taught-topic-test-topic-momentum"_s));
    // The class's size in the sat test's counts, and only the course's topics.
    const auto taught =
        s.registry().find<FlashTaughtController>(QString::fromLatin1(qm::test::demo::physicsClass.id));
    ASSERT_TRUE(taught);
    EXPECT_EQ(taught->topics.peek().size(), 4u);
    const auto motion = taught->topicTestFor(u"topic-motion"_s);
    ASSERT_TRUE(motion.has_value());
    EXPECT_EQ(motion->passed.value_or(0) + motion->satNotPassed.value_or(0) + motion->notSat.value_or(0),
              qm::test::demo::physicsClassStudentCount);
    // A ticked topic's subtopics show as covered by it and cannot change.
    ASSERT_TRUE(s.click(u"taught-subtopics-topic-motion"_s));
    auto* covered = s.waitFor<TaughtTickRow>(u"taught-subtopic-sub-speed"_s);
    ASSERT_TRUE(covered);
    EXPECT_TRUE(covered->ticked());
    EXPECT_FALSE(covered->isEnabled());
    EXPECT_EQ(covered->subtitleLabel()->text(), u"Covered by the topic"_s);
    shots(rig, u"taught-tutor"_s);
    scrollTo(rig, u"taught-topic-card-topic-momentum"_s);
    shots(rig, u"taught-tutor-end"_s);
}

TEST_F(TaughtScreen, ApprovingAHeldTestOpensItAndTheServiceRemembers)
{
    TaughtScreenRig rig;
    ASSERT_TRUE(rig.openTaught());
    auto& s = rig.screen;
    ASSERT_TRUE(tap(s, u"taught-approve-topic-energy"_s));
    // Approved: the counts show in place of the button, and nothing waits for a check.
    ASSERT_TRUE(s.waitFor(u"taught-counts-topic-energy"_s));
    EXPECT_FALSE(s.find(u"taught-approve-topic-energy"_s));
    EXPECT_FALSE(s.find(u"taught-held-summary"_s));
    // Opened again, the page reads the same state from the service.
    ASSERT_TRUE(rig.openTaught());
    ASSERT_TRUE(s.waitFor(u"taught-counts-topic-energy"_s));
    EXPECT_FALSE(s.find(u"taught-approve-topic-energy"_s));
    EXPECT_FALSE(s.find(u"taught-held-summary"_s));
}

TEST_F(TaughtScreen, RedrawAndUntickAskFirstAndOnlyYesActs)
{
    TaughtScreenRig rig;
    ASSERT_TRUE(rig.openTaught());
    auto& s = rig.screen;
    ASSERT_TRUE(s.waitFor(u"taught-redraw-topic-forces"_s));
    const std::string redraw = "/api/v1/flash/taught/:spaceId/topic-tests/:topicTestId/redraw";
    ASSERT_TRUE(s.click(u"taught-redraw-topic-forces"_s));
    ASSERT_TRUE(s.waitFor(u"taught-redraw-confirm"_s));
    shots(rig, u"taught-redraw-confirm"_s);
    ASSERT_TRUE(s.click(u"dialog-cancel"_s));
    ASSERT_TRUE(s.waitUntil([&] { return !s.find(u"taught-redraw-confirm"_s); }));
    s.settle();
    EXPECT_TRUE(s.service().requestsTo("POST", redraw).empty());
    ASSERT_TRUE(tapAndConfirm(s, u"taught-redraw-topic-forces"_s, u"taught-redraw-confirm"_s));
    EXPECT_TRUE(s.service().waitForRequestTo("POST", redraw).has_value());

    // Unticking a topic with a drawn test asks; "Cancel" leaves the tick.
    const std::string untick = "/api/v1/flash/taught/:spaceId/nodes/:nodeType/:nodeId";
    ASSERT_TRUE(s.waitUntil([&] {
        return s.find(u"taught-topic-topic-forces"_s) && s.find(u"taught-topic-topic-forces"_s)->isEnabled();
    }));
    ASSERT_TRUE(s.click(u"taught-topic-topic-forces"_s));
    ASSERT_TRUE(s.waitFor(u"taught-untick-confirm"_s));
    ASSERT_TRUE(s.click(u"dialog-cancel"_s));
    s.settle();
    EXPECT_TRUE(s.service().requestsTo("DELETE", untick).empty());
    EXPECT_TRUE(s.find<TaughtTickRow>(u"taught-topic-topic-forces"_s)->ticked());
}

TEST_F(TaughtScreen, ATickInATaughtOnlyClassIsNotAskedAboutAndDrawsATest)
{
    TaughtScreenRig rig;
    ASSERT_TRUE(rig.openTaught());
    auto& s = rig.screen;
    auto* momentum = s.waitFor<TaughtTickRow>(u"taught-topic-topic-momentum"_s);
    ASSERT_TRUE(momentum);
    EXPECT_FALSE(momentum->ticked());
    ASSERT_TRUE(s.click(u"taught-topic-topic-momentum"_s));
    // No question: the tick is saved, then its test is being drawn.
    ASSERT_TRUE(s.waitUntil([&] {
        auto* row = s.find<TaughtTickRow>(u"taught-topic-topic-momentum"_s);
        return row && row->ticked();
    }));
    EXPECT_FALSE(s.find(u"taught-first-tick-confirm"_s));
    ASSERT_TRUE(s.waitFor(u"taught-topic-test-topic-momentum"_s));
    // The next read finds it drawn and held for the check.
    ASSERT_TRUE(s.click(u"taught-refresh"_s));
    ASSERT_TRUE(s.waitFor(u"taught-approve-topic-momentum"_s));
}

TEST_F(TaughtScreen, TheFirstTickOfAnOpenOutlineAsksAndLaterTicksDoNot)
{
    TaughtScreenRig rig;
    auto& s = rig.screen;
    // A class that flashes from the whole outline, nothing ticked yet.
    auto ticked = std::make_shared<std::atomic<bool>>(false);
    s.service().route("GET", "/api/v1/flash/taught/:spaceId", [ticked](const test::FakeRequest&) {
        const bool any = ticked->load();
        const QJsonArray topics{
            QJsonObject{
                {"topicId", "topic-a"}, {"title", "Vectors"}, {"taught", any}, {"subtopics", QJsonArray{}}},
            QJsonObject{{"topicId", "topic-b"},
                        {"title", "Projectiles"},
                        {"taught", false},
                        {"subtopics", QJsonArray{}}}};
        return test::FakeResponse::json(200, QJsonObject{{"items", topics},
                                                         {"totalPages", 1},
                                                         {"taughtOnly", false},
                                                         {"anyTicked", any},
                                                         {"planActive", false}});
    });
    s.service().route(
        "PUT", "/api/v1/flash/taught/:spaceId/nodes/:nodeType/:nodeId", [ticked](const test::FakeRequest&) {
            ticked->store(true);
            return test::FakeResponse::json(
                200, QJsonObject{{"taught", true}, {"tickedBy", "Sam Okafor"}, {"anyTicked", true}});
        });
    ASSERT_TRUE(s.open(Routes::flashTaughtPath(u"space-open"_s)));
    ASSERT_TRUE(s.waitFor(u"taught-topic-topic-a"_s));
    EXPECT_FALSE(s.find(u"taught-all-topics"_s)); // not a taught-only class
    EXPECT_FALSE(s.find(u"taught-open-all"_s));   // nothing ticked to clear
    const std::string tick = "/api/v1/flash/taught/:spaceId/nodes/:nodeType/:nodeId";
    ASSERT_TRUE(s.click(u"taught-topic-topic-a"_s));
    ASSERT_TRUE(s.waitFor(u"taught-first-tick-confirm"_s));
    shots(rig, u"taught-first-tick-confirm"_s);
    ASSERT_TRUE(s.click(u"dialog-confirm"_s));
    ASSERT_TRUE(s.service().waitForRequestTo("PUT", tick).has_value());
    ASSERT_TRUE(s.waitFor(u"taught-open-all"_s)); // something is ticked now
    ASSERT_TRUE(s.waitUntil([&] {
        auto* row = s.find(u"taught-topic-topic-b"_s);
        return row && row->isEnabled();
    }));
    ASSERT_TRUE(s.click(u"taught-topic-topic-b"_s));
    ASSERT_TRUE(s.service().waitForRequestTo("PUT", tick, 2).has_value());
    EXPECT_FALSE(s.find(u"taught-first-tick-confirm"_s));
}

TEST_F(TaughtScreen, TheAllTopicsSwitchAsksThenShowsWhoSwitchedIt)
{
    TaughtScreenRig rig;
    ASSERT_TRUE(rig.openTaught());
    auto& s = rig.screen;
    ASSERT_TRUE(tapAndConfirm(s, u"taught-all-topics"_s, u"taught-all-topics-confirm"_s));
    ASSERT_TRUE(s.waitUntil([&] { return s.text(u"taught-all-topics-subtitle"_s).startsWith(u"On: "_s); }));
    EXPECT_TRUE(s.text(u"taught-all-topics-subtitle"_s).contains(u"Mr Tunde Bello"_s));
    EXPECT_TRUE(s.find<QWidget>(u"taught-explainer-text"_s)
                    ->property("plainText")
                    .toString()
                    .startsWith(u"Every topic in the outline is open to Flash and daily tests."_s));
    shots(rig, u"taught-all-topics"_s);
}

TEST_F(TaughtScreen, WithTopicStatesOffNoTopicTestShows)
{
    TaughtScreenRig rig(false, false);
    ASSERT_TRUE(rig.openTaught());
    auto& s = rig.screen;
    s.settle();
    EXPECT_FALSE(s.find(u"taught-held-summary"_s));
    EXPECT_FALSE(s.find(u"taught-topic-test-topic-forces"_s));
    EXPECT_FALSE(s.find<QWidget>(u"taught-explainer-text"_s)
                     ->property("plainText")
                     .toString()
                     .contains(u"topic test"_s));
}

TEST_F(TaughtScreen, AFailedLoadShowsRetryAndRetryRecovers)
{
    TaughtScreenRig rig;
    auto& s = rig.screen;
    s.service().failNext("GET", "/api/v1/flash/taught/:spaceId",
                         test::Failure::status(500, "BOOM", "The outline is down."));
    ASSERT_TRUE(s.open(Routes::flashTaughtPath(test::flashdemo::kFlashSpacePhysics)));
    ASSERT_TRUE(s.waitFor(u"taught-error"_s));
    shots(rig, u"taught-error"_s);
    auto* state = s.find<QMEmptyState>(u"taught-error"_s);
    ASSERT_TRUE(state && state->actionButton());
    state->actionButton()->click();
    ASSERT_TRUE(s.waitFor(u"taught-topic-topic-forces"_s));
}

} // namespace
} // namespace qm
