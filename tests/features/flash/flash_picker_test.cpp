// The flash picker through the screen harness against the demo: the choices and their
// subtitles, the empty state, paging, the question source a start asks for and remembers (with
// and without the mix controls), one start at a time, a late session after the page closed, a
// topic without an id, and a session started without its ids. Shots go to shots/flash/.
#include "flash_topics_rig.h"

#include "app/features/flash/topics/flash_picker_controller.h"
#include "widgets/qm_label.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QTest>

namespace qm::flashtopicstest {
namespace {

using test::Failure;
using namespace std::chrono_literals;

class FlashPickerScreen : public FlashTopicsRig
{
protected:
    bool openPicker(const QVariant& arguments = titled())
    {
        return screen.open(Routes::flashPickPath(kSpace, kCourse), arguments) && screen.waitUntil([&] {
            return screen.find<QWidget>("flash-pick-list") || screen.find<QWidget>("flash-pick-error") ||
                   screen.find<QWidget>("flash-pick-empty");
        });
    }
    std::shared_ptr<FlashPickerController> picker()
    {
        return screen.registry().find<FlashPickerController>();
    }
    QString subtitleOf(const QString& key)
    {
        auto* choice = screen.find<QWidget>(key);
        auto* subtitle =
            choice ? choice->findChild<QMLabel*>(QStringLiteral("flash-choice-subtitle")) : nullptr;
        return subtitle && subtitle->isVisible() ? subtitle->text() : QString();
    }
    bool pickAndWaitForThePlayer(const QString& key) { return tap(key) && waitForThePlayer(); }
    QJsonObject sent() { return lastBody("POST", "/api/v1/flash/sessions"); }
    void topicsAnswer(const char* json) { screen.service().json("GET", "/api/v1/flash/topics", 200, json); }
};

TEST_F(FlashPickerScreen, OffersTheWholeCourseAndEachTopicWithTheirCounts)
{
    setup({});
    ASSERT_TRUE(openPicker());
    // Mechanics flashes from what is taught: three topics, not Momentum and collisions, each
    // without its questions held back for exams; the whole course is their sum.
    EXPECT_EQ(subtitleOf("flash-pick-whole"), "Everything taught so far · 66 questions");
    EXPECT_EQ(subtitleOf("flash-pick-topic-motion"), "PHY 201 · Mechanics · 36 questions");
    EXPECT_EQ(subtitleOf("flash-pick-topic-forces"), "PHY 201 · Mechanics · 22 questions");
    EXPECT_EQ(subtitleOf("flash-pick-topic-energy"), "PHY 201 · Mechanics · 8 questions");
    EXPECT_FALSE(screen.find<QWidget>("flash-pick-topic-momentum"));
    qint64 topics = 0;
    for (const auto& topic : picker()->topics())
        topics += topic.questions.value_or(0);
    EXPECT_EQ(topics, picker()->wholeCourseQuestions());
    EXPECT_FALSE(screen.find<QWidget>("flash-pick-more"));
    screen.shotSet(QStringLiteral("flash/flash-picker"));
}

TEST(FlashPickerWording, SubtitlesFollowTheCourseAndTheCountsSwitch)
{
    struct Case
    {
        bool restricted;
        bool hide;
        qint64 whole;
        const char* wholeLine;
        std::optional<QString> courseTitle;
        std::optional<qint64> questions;
        const char* topicLine;
    };
    const Case cases[] = {
        {true, false, 62, "Everything taught so far · 62 questions",
         QStringLiteral("Mechanics"), 1, "Mechanics · 1 question"},
         {true, true, 62, "Everything taught so far", QStringLiteral("Mechanics"), 3, "Mechanics"},
          {false, false, 0, "0 questions", std::nullopt, std::nullopt, "0 questions"},
          {false, true, 12, "", std::nullopt, 4, ""},
          {false, false, 1, "1 question", std::nullopt, 7, "7 questions"},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wholeLine);
        FlashPickerController::Inputs inputs;
        inputs.hideCounts = c.hide;
        FlashPickerController picker(inputs);
        picker.restricted.set(c.restricted);
        picker.wholeCourseQuestions.set(c.whole);
        qm::api::FlashTopicDto topic;
        topic.courseTitle = c.courseTitle;
        topic.questions = c.questions;
        EXPECT_EQ(picker.wholeCourseSubtitle(), c.wholeLine);
        EXPECT_EQ(picker.topicSubtitle(topic), c.topicLine);
    }
}

TEST_F(FlashPickerScreen, NothingToFlashShowsOnlyTheEmptyState)
{
    setup({});
    topicsAnswer(R"({"wholeCourseQuestions":0,"restricted":true,"items":[],"totalPages":1})");
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(screen.find<QWidget>("flash-pick-empty"));
    EXPECT_FALSE(screen.find<QWidget>("flash-pick-whole"));
    screen.shotSet(QStringLiteral("flash/flash-picker-empty"));
}

TEST_F(FlashPickerScreen, TopicsWithoutWholeCourseQuestionsStillOfferTheWholeCourse)
{
    setup({.hideCounts = true});
    topicsAnswer(R"({"wholeCourseQuestions":0,"restricted":false,)"
                 R"("items":[{"topicId":"t1","title":"Optics","questions":4}],"totalPages":1})");
    ASSERT_TRUE(openPicker(QVariant()));
    ASSERT_TRUE(screen.find<QWidget>("flash-pick-whole"));
    EXPECT_EQ(subtitleOf("flash-pick-whole"), ""); // counts hidden, not restricted: no subtitle
    EXPECT_EQ(subtitleOf("flash-pick-t1"), "");
}

TEST_F(FlashPickerScreen, ShowMoreTopicsAppendsTheNextPageUntilTheLast)
{
    setup({});
    screen.service().route("GET", "/api/v1/flash/topics", [](const test::FakeRequest& request) {
        const int page = QString::fromStdString(request.queryValue("page")).toInt();
        const QString id = QStringLiteral("t%1").arg(page);
        return test::FakeResponse::json(
            200,
            QJsonObject{{"wholeCourseQuestions", page == 0 ? 30 : 99},
                        {"restricted", false},
                        {"items", QJsonArray{QJsonObject{{"topicId", id}, {"title", id}, {"questions", 3}}}},
                        {"totalPages", 2}});
    });
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(tap("flash-pick-more"));
    ASSERT_TRUE(screen.waitFor("flash-pick-t1"));
    EXPECT_TRUE(screen.find<QWidget>("flash-pick-t0"));
    EXPECT_EQ(subtitleOf("flash-pick-whole"), "30 questions"); // the first page's figures stay
    screen.settle();
    EXPECT_FALSE(screen.find<QWidget>("flash-pick-more"));
}

TEST_F(FlashPickerScreen, WithoutTheMixControlsNoSourceIsSentOrRemembered)
{
    setup({});
    auto topic = flash->rememberTopic(kSpace, kCourse, QStringLiteral("topic-forces"));
    qm::testing::settleBox(*box);
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(pickAndWaitForThePlayer("flash-pick-whole"));
    EXPECT_TRUE(playerPath().endsWith("?flash=1"));
    EXPECT_FALSE(sent().contains("sourceMode"));
    EXPECT_FALSE(sent().contains("topicId"));
    EXPECT_EQ(sent().value("count").toInt(), 5);
    EXPECT_EQ(flash->topicFor(kSpace, kCourse), std::nullopt); // the whole course forgets the topic
    EXPECT_FALSE(box->contains(FlashService::sourceModeKey(kSpace, kCourse)));

    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor("flash-pick-list"));
    ASSERT_TRUE(pickAndWaitForThePlayer("flash-pick-topic-energy"));
    EXPECT_EQ(sent().value("topicId").toString(), "topic-energy");
    EXPECT_EQ(flash->topicFor(kSpace, kCourse), QStringLiteral("topic-energy"));
}

TEST_F(FlashPickerScreen, WithTheMixControlsTheRememberedSourceIsAskedForAndTheWholeCourseRemembersTheOneUsed)
{
    setup({.mixControls = true});
    auto mode = flash->rememberSourceMode(kSpace, kCourse, QStringLiteral("TAUGHT"));
    qm::testing::settleBox(*box);
    // The service answers with the source it used, whatever was asked for.
    screen.service().route("POST", "/api/v1/flash/sessions", [](const test::FakeRequest&) {
        return test::FakeResponse::json(
            200, QJsonObject{{"testId", "ft-1"}, {"attemptId", "fa-1"}, {"sourceMode", "SYLLABUS"}});
    });
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(pickAndWaitForThePlayer("flash-pick-topic-forces"));
    EXPECT_EQ(sent().value("sourceMode").toString(), "TAUGHT");
    EXPECT_EQ(flash->sourceModeFor(kSpace, kCourse), "TAUGHT"); // a topic session remembers no source
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor("flash-pick-list"));
    ASSERT_TRUE(pickAndWaitForThePlayer("flash-pick-whole"));
    EXPECT_EQ(sent().value("sourceMode").toString(), "TAUGHT");
    EXPECT_EQ(flash->sourceModeFor(kSpace, kCourse), "SYLLABUS");
    EXPECT_EQ(playerPath(), Routes::flashTakePath("ft-1", "fa-1"));
}

TEST_F(FlashPickerScreen, OneStartAtATimeAndALateSessionNeverOpensThePlayerFromAClosedPage)
{
    setup({});
    auto topic = flash->rememberTopic(kSpace, kCourse, QStringLiteral("topic-forces"));
    qm::testing::settleBox(*box);
    ASSERT_TRUE(openPicker());
    qm::test::FakeGate session;
    screen.service().failNext("POST", "/api/v1/flash/sessions", Failure::held(session));
    ASSERT_TRUE(tap("flash-pick-whole"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return picker()->starting() == FlashPickerController::startingWhole; }));
    // No choice can be tapped, once the page shows the start under way.
    ASSERT_TRUE(screen.waitForEnabled(QStringLiteral("flash-pick-topic-energy"), false));
    EXPECT_FALSE(screen.click("flash-pick-topic-energy"));
    picker()->startTopic(picker()->topics().front());      // nor started another way
    screen.shot(QStringLiteral("flash/flash-picker-starting"));
    ASSERT_TRUE(session.waitForHeld());
    ASSERT_TRUE(screen.open(kElsewhere));
    const int before = answers.value();
    session.open(); // the session arrives for a page that is gone
    ASSERT_TRUE(answers.waitFor(before + 1));
    screen.settle();
    EXPECT_EQ(requests("POST", "/api/v1/flash/sessions"), 1u);
    EXPECT_EQ(patterns(), std::vector<QString>{kElsewhere});
    EXPECT_EQ(flash->topicFor(kSpace, kCourse), QStringLiteral("topic-forces")); // nothing remembered
    EXPECT_TRUE(notice().isEmpty());
}

TEST_F(FlashPickerScreen, ATopicWithoutAnIdIsListedButStartsNothing)
{
    setup({});
    topicsAnswer(
        R"({"wholeCourseQuestions":5,"items":[{"title":"Loose notes","questions":2}],"totalPages":1})");
    ASSERT_TRUE(openPicker());
    auto c = picker();
    ASSERT_EQ(c->topics().size(), 1u);
    c->startTopic(c->topics().front());
    EXPECT_EQ(c->starting(), std::nullopt);
    screen.settle();
    EXPECT_EQ(requests("POST", "/api/v1/flash/sessions"), 0u);
}

// A topic's key is "flash-pick-" and its id, so a topic called "whole" shares the whole course's
// key: each choice still starts what it shows.
TEST_F(FlashPickerScreen, ATopicCalledWholeStartsItselfAndTheWholeCourseStaysWhole)
{
    setup({});
    topicsAnswer(
        R"({"wholeCourseQuestions":5,"items":[{"topicId":"whole","title":"Whole numbers"}],"totalPages":1})");
    const auto choices = [&] {
        return screen.page() ? screen.page()->findChildren<QWidget*>(QStringLiteral("flash-pick-whole"))
                             : QList<QWidget*>{};
    };
    for (const bool topic : {false, true}) {
        ASSERT_TRUE(openPicker());
        ASSERT_TRUE(screen.waitUntil([&] { return choices().size() == 2; }));
        // The whole course comes first, the topic after it.
        QWidget* choice = choices().at(topic ? 1 : 0);
        ASSERT_TRUE(screen.waitUntil([&] { return !choice->size().isEmpty() && choice->isEnabled(); }));
        QTest::mouseClick(choice, Qt::LeftButton, {}, choice->rect().center());
        ASSERT_TRUE(waitForThePlayer());
        if (topic) {
            EXPECT_EQ(sent().value("topicId").toString(), "whole");
        } else {
            EXPECT_FALSE(sent().contains("topicId")); // the whole course, not the topic "whole"
        }
        screen.navigator().back();
    }
}

TEST_F(FlashPickerScreen, ASessionWithoutItsIdsIsRefusedAndNothingIsRemembered)
{
    setup({});
    auto topic = flash->rememberTopic(kSpace, kCourse, QStringLiteral("topic-forces"));
    qm::testing::settleBox(*box);
    screen.service().route("POST", "/api/v1/flash/sessions", [](const test::FakeRequest&) {
        return test::FakeResponse::json(200, QJsonObject{{"note", "Half a session"}});
    });
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(tap("flash-pick-topic-energy"));
    ASSERT_TRUE(screen.waitUntil([&] { return !notice().isEmpty(); }));
    EXPECT_EQ(notice(), "Something went wrong. Please try again.");
    ASSERT_TRUE(screen.waitUntil([&] { return !picker()->starting().has_value(); }));
    EXPECT_EQ(flash->topicFor(kSpace, kCourse), QStringLiteral("topic-forces"));
    EXPECT_TRUE(playerPath().isEmpty());
}

TEST_F(FlashPickerScreen, AnOlderLoadThatAnswersLastIsDropped)
{
    setup({});
    const QJsonObject stale{{"wholeCourseQuestions", 3},
                            {"items", QJsonArray{QJsonObject{{"topicId", "stale"}, {"title", "Stale"}}}},
                            {"totalPages", 1}};
    qm::test::FakeGate late;
    screen.service().failNext("GET", "/api/v1/flash/topics",
                              Failure::answer(test::FakeResponse::json(200, stale)).until(late));
    ASSERT_TRUE(screen.open(Routes::flashPickPath(kSpace, kCourse), titled()));
    ASSERT_TRUE(late.waitForHeld());
    picker()->load(); // "Retry" while the first answer is still on its way
    ASSERT_TRUE(screen.waitFor("flash-pick-topic-motion"));
    const int before = answers.value();
    late.open();
    ASSERT_TRUE(answers.waitFor(before + 1));
    screen.settle();
    EXPECT_FALSE(screen.find<QWidget>("flash-pick-stale"));
    EXPECT_EQ(picker()->wholeCourseQuestions(), 66);
}

TEST_F(FlashPickerScreen, AFailedLoadOffersRetry)
{
    setup({});
    screen.service().failNext("GET", "/api/v1/flash/topics",
                              Failure::status(503, "DOWN", "Flash is resting."));
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(screen.find<QWidget>("flash-pick-error"));
    screen.find<QWidget>("flash-pick-error")->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(screen.waitFor("flash-pick-whole"));
}

} // namespace
} // namespace qm::flashtopicstest
