// Custom Flash through the screen harness against the demo: the defaults, what each mode sends,
// the ticks kept across modes, the offered values only, the subtopic choice (a late answer for
// a topic no longer chosen is dropped), the page without the content hierarchy, the switch-off
// state, and starts (refused, and none opening the player from a closed page). Shots go to
// shots/flash/.
#include "flash_topics_rig.h"

#include "app/features/flash/topics/custom_flash_controller.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>

namespace qm::flashtopicstest {
namespace {

using test::Failure;
using namespace std::chrono_literals;

class CustomFlashScreen : public FlashTopicsRig
{
protected:
    bool openCustom(const QVariant& arguments = titled())
    {
        return screen.open(Routes::flashCustomPath(kSpace, kCourse), arguments) && screen.waitUntil([&] {
            return screen.find<QWidget>("custom-list") || screen.find<QWidget>("custom-off") ||
                   screen.find<QWidget>("custom-error");
        });
    }
    std::shared_ptr<CustomFlashController> custom()
    {
        return screen.registry().find<CustomFlashController>();
    }
    QMButton* start() { return screen.find<QMButton>("custom-start"); }
    bool startAndWaitForThePlayer() { return tap("custom-start") && waitForThePlayer(); }
    QJsonObject sent() { return lastBody("POST", "/api/v1/flash/custom"); }
    bool chooseInDropDown(const QString& topicId)
    {
        auto* box = screen.find<QComboBox>("custom-subtopic-topic");
        if (!box) return false;
        const int index = box->findData(topicId);
        if (index < 0) return false;
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
        return true;
    }
};

TEST_F(CustomFlashScreen, AFreshPageStartsTheWholeSubjectAtAnyDifficultyWithTen)
{
    setup({});
    ASSERT_TRUE(openCustom());
    EXPECT_EQ(screen.text("custom-heading"), kLabel);
    EXPECT_EQ(start()->text(), "Start 10 questions");
    EXPECT_TRUE(start()->isEnabled());
    ASSERT_TRUE(screen.find<QAbstractButton>("custom-mode-WHOLE"));
    EXPECT_TRUE(screen.find<QAbstractButton>("custom-mode-WHOLE")->isChecked());
    EXPECT_TRUE(screen.find<QAbstractButton>("custom-difficulty-ANY")->isChecked());
    EXPECT_TRUE(screen.find<QAbstractButton>("custom-count-10")->isChecked());
    EXPECT_FALSE(screen.find<QWidget>("custom-topics"));
    screen.shotSet(QStringLiteral("flash/custom-flash"));
    auto remembered = flash->rememberTopic(kSpace, kCourse, QStringLiteral("topic-forces"));
    qm::testing::settleBox(*box);
    ASSERT_TRUE(startAndWaitForThePlayer());
    EXPECT_TRUE(playerPath().endsWith("?flash=1"));
    const QJsonObject body = sent();
    EXPECT_EQ(body.value("spaceId").toString(), kSpace);
    EXPECT_EQ(body.value("courseId").toString(), kCourse);
    EXPECT_EQ(body.value("difficulty").toString(), "ANY");
    EXPECT_EQ(body.value("count").toInt(), 10);
    EXPECT_FALSE(body.contains("topicIds"));
    EXPECT_FALSE(body.contains("subtopicId"));
    EXPECT_EQ(flash->topicFor(kSpace, kCourse), std::nullopt);
}

TEST_F(CustomFlashScreen, TopicsModeSendsTheTicksInTheOrderChosenAndKeepsThemAcrossModes)
{
    setup({});
    ASSERT_TRUE(openCustom());
    ASSERT_TRUE(tap("custom-mode-TOPICS"));
    ASSERT_TRUE(screen.waitFor("custom-topics"));
    EXPECT_FALSE(start()->isEnabled()); // nothing ticked
    ASSERT_TRUE(tap("custom-topic-topic-forces"));
    ASSERT_TRUE(tap("custom-topic-topic-forces")); // twice: unticked
    screen.settle();
    EXPECT_FALSE(screen.find<QAbstractButton>("custom-topic-topic-forces")->isChecked());
    EXPECT_FALSE(start()->isEnabled());
    ASSERT_TRUE(tap("custom-topic-topic-momentum"));
    ASSERT_TRUE(tap("custom-topic-topic-forces"));
    screen.settle();
    EXPECT_TRUE(start()->isEnabled());
    ASSERT_TRUE(tap("custom-count-5"));
    ASSERT_TRUE(tap("custom-difficulty-EASY"));
    screen.settle();
    EXPECT_EQ(start()->text(), "Start 5 easy questions");
    screen.shotSet(QStringLiteral("flash/custom-flash-topics"));

    // The whole subject sends no topics; back in topics mode the ticks are still there.
    ASSERT_TRUE(tap("custom-mode-WHOLE"));
    ASSERT_TRUE(startAndWaitForThePlayer());
    EXPECT_FALSE(sent().contains("topicIds"));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor("custom-list"));
    ASSERT_TRUE(tap("custom-mode-TOPICS"));
    ASSERT_TRUE(screen.waitFor("custom-topics"));
    EXPECT_TRUE(screen.find<QAbstractButton>("custom-topic-topic-forces")->isChecked());
    ASSERT_TRUE(startAndWaitForThePlayer());
    EXPECT_EQ(sent().value("topicIds").toArray(), (QJsonArray{"topic-momentum", "topic-forces"}));
    EXPECT_EQ(sent().value("count").toInt(), 5);
    EXPECT_EQ(sent().value("difficulty").toString(), "EASY");
}

TEST_F(CustomFlashScreen, OnlyTheOfferedValuesAreTaken)
{
    setup({.hierarchy = false});
    ASSERT_TRUE(openCustom());
    auto c = custom();
    c->setCount(20);
    c->setCount(15);
    c->setCount(0);
    EXPECT_EQ(c->count(), 20);
    c->setDifficulty(QStringLiteral("HARD"));
    c->setDifficulty(QStringLiteral("hard"));
    c->setDifficulty(QStringLiteral("EXTREME"));
    EXPECT_EQ(c->difficulty(), "HARD");
    // Without the content hierarchy there is no subtopic mode.
    EXPECT_FALSE(screen.find<QWidget>("custom-mode-SUBTOPIC"));
    c->setMode(CustomFlashController::modeSubtopic);
    c->setMode(QStringLiteral("EVERYTHING"));
    EXPECT_EQ(c->mode(), CustomFlashController::modeWhole);
    c->chooseSubtopicTopic(QStringLiteral("topic-forces"));
    EXPECT_EQ(c->subtopicTopic(), std::nullopt);
}

TEST_F(CustomFlashScreen, OneSubtopicComesFromTheTopicChosenLast)
{
    setup({});
    ASSERT_TRUE(openCustom());
    ASSERT_TRUE(tap("custom-mode-SUBTOPIC"));
    ASSERT_TRUE(screen.waitFor("custom-subtopic"));
    EXPECT_FALSE(start()->isEnabled());
    // The drop-down carries its visible label.
    auto* topicLabel = screen.find<QLabel>("custom-field-topic");
    ASSERT_TRUE(topicLabel);
    EXPECT_EQ(topicLabel->text(), QStringLiteral("Topic"));
    EXPECT_TRUE(topicLabel->isVisible());
    EXPECT_EQ(topicLabel->buddy(), screen.find<QComboBox>("custom-subtopic-topic"));
    // The first topic's subtopics answer last; the second topic is chosen meanwhile.
    qm::test::FakeGate late;
    screen.service().failNext("GET", "/api/v1/subtopics", Failure::held(late));
    ASSERT_TRUE(chooseInDropDown(QStringLiteral("topic-motion")));
    ASSERT_TRUE(late.waitForHeld());
    ASSERT_TRUE(chooseInDropDown(QStringLiteral("topic-forces")));
    ASSERT_TRUE(screen.waitFor("custom-subtopic-sub-first-law"));
    const int before = answers.value();
    late.open();
    ASSERT_TRUE(answers.waitFor(before + 1));
    screen.settle();
    EXPECT_TRUE(screen.find<QWidget>("custom-subtopic-sub-friction"));
    EXPECT_FALSE(screen.find<QWidget>("custom-subtopic-sub-speed")); // the late answer was dropped
    const auto asked = screen.service().requestsTo("GET", "/api/v1/subtopics");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().queryValue("consumingSpaceId"), kSpace.toStdString());
    ASSERT_TRUE(tap("custom-subtopic-sub-first-law"));
    screen.settle();
    EXPECT_TRUE(start()->isEnabled());
    screen.shotSet(QStringLiteral("flash/custom-flash-subtopic"));
    // Another topic clears the chosen subtopic.
    ASSERT_TRUE(chooseInDropDown(QStringLiteral("topic-momentum")));
    screen.settle();
    EXPECT_FALSE(start()->isEnabled());
    ASSERT_TRUE(screen.waitFor("custom-subtopic-sub-impulse"));
    ASSERT_TRUE(tap("custom-subtopic-sub-impulse"));
    ASSERT_TRUE(startAndWaitForThePlayer());
    EXPECT_EQ(sent().value("subtopicId").toString(), "sub-impulse");
    EXPECT_FALSE(sent().contains("topicIds"));
}

TEST_F(CustomFlashScreen, AFailedSubtopicListShowsInItsCard)
{
    setup({});
    ASSERT_TRUE(openCustom());
    ASSERT_TRUE(tap("custom-mode-SUBTOPIC"));
    screen.service().failNext("GET", "/api/v1/subtopics",
                              Failure::status(500, "DOWN", "Subtopics are not available right now."));
    ASSERT_TRUE(chooseInDropDown(QStringLiteral("topic-motion")));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* status = screen.find<QWidget>("custom-subtopic-status");
        for (auto* label : status ? status->findChildren<QLabel*>() : QList<QLabel*>())
            if (label->isVisible() && label->text() == "Subtopics are not available right now.") return true;
        return false;
    }));
    // Choosing the topic again asks afresh.
    ASSERT_TRUE(chooseInDropDown(QStringLiteral("topic-motion")));
    ASSERT_TRUE(screen.waitFor("custom-subtopic-sub-speed"));
}

TEST_F(CustomFlashScreen, SwitchedOffItLeadsToThePickerWithTheTitleOnlyWhenItHadOne)
{
    struct Case
    {
        QVariant arguments;
        std::optional<QString> title;
    };
    for (const Case& c : {Case{titled(), kLabel}, Case{QVariant(), std::nullopt}}) {
        SCOPED_TRACE(c.title.value_or("no title").toStdString());
        setup({.topicStates = false});
        ASSERT_TRUE(openCustom(c.arguments));
        ASSERT_TRUE(screen.find<QWidget>("custom-off"));
        if (c.title) screen.shotSet(QStringLiteral("flash/custom-flash-off"));
        auto* button = screen.find<QWidget>("custom-off")->findChild<QMButton*>();
        ASSERT_TRUE(button);
        button->click();
        ASSERT_TRUE(screen.waitUntil([&] { return patterns() == std::vector<QString>{Routes::flashPick}; }));
        // The picker's bar reads the title it was given, else "Flash".
        ASSERT_TRUE(screen.waitFor("flash-pick-list"));
        auto* bar = screen.page()->findChild<QMAppBar*>();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->title(), c.title.value_or(QStringLiteral("Flash")));
    }
}

TEST_F(CustomFlashScreen, ARefusedStartKeepsEveryChoice)
{
    setup({});
    ASSERT_TRUE(openCustom());
    ASSERT_TRUE(tap("custom-mode-TOPICS"));
    ASSERT_TRUE(tap("custom-topic-topic-energy"));
    ASSERT_TRUE(tap("custom-count-20"));
    screen.service().failNext("POST", "/api/v1/flash/custom",
                              Failure::status(422, "NO_QUESTIONS", "Too few questions."));
    ASSERT_TRUE(tap("custom-start"));
    ASSERT_TRUE(screen.waitUntil([&] { return !notice().isEmpty(); }));
    EXPECT_EQ(notice(), "Too few questions.");
    ASSERT_TRUE(screen.waitUntil([&] { return start()->isEnabled(); }));
    auto c = custom();
    EXPECT_EQ(c->mode(), CustomFlashController::modeTopics);
    EXPECT_EQ(c->chosenTopics(), QStringList{QStringLiteral("topic-energy")});
    EXPECT_EQ(c->count(), 20);
    EXPECT_TRUE(playerPath().isEmpty());
}

TEST_F(CustomFlashScreen, ALateSessionNeverOpensThePlayerFromAClosedPage)
{
    setup({});
    ASSERT_TRUE(openCustom());
    qm::test::FakeGate session;
    screen.service().failNext("POST", "/api/v1/flash/custom", Failure::held(session));
    ASSERT_TRUE(tap("custom-start"));
    ASSERT_TRUE(screen.waitUntil([&] { return start()->busy(); }));
    custom()->start(); // a second press while it starts does nothing
    ASSERT_TRUE(session.waitForHeld());
    ASSERT_TRUE(screen.open(kElsewhere));
    const int before = answers.value();
    session.open(); // the session arrives for a page that is gone
    ASSERT_TRUE(answers.waitFor(before + 1));
    screen.settle();
    EXPECT_EQ(requests("POST", "/api/v1/flash/custom"), 1u);
    EXPECT_EQ(patterns(), std::vector<QString>{kElsewhere});
    EXPECT_TRUE(notice().isEmpty());
}

} // namespace
} // namespace qm::flashtopicstest
