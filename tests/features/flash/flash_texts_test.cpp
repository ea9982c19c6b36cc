// The flash switches as a tree, today's Flash texts, the ready line and the practice mascot's
// reactions and lines.
#include "app/core/flash/flash_flag.h"
#include "app/core/flash/flash_service.h"
#include "app/core/flash/today_flash.h"
#include "app/core/flash/topic_states.h"
#include "app/core/flash/vasker_flag.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/shared_ui/vasker_lines.h"
#include "app/core/shared_ui/vasker_reactions.h"
#include "box_settle.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "qt_printers.h"

#include "quillmere_api_client/src/fake_transport.h"

#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qm::MascotPose;
using qm::VaskerLines;
using qm::VaskerReactions;
using qm::api::FlashTodayDto;
using qm::api::FlashTodaySubjectDto;

// A registry with the switch service (its stored switches as given) and, when asked, the
// flash service.
class Switches
{
public:
    Switches(const QJsonObject& flags, bool withFlash)
    {
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        (void)box->put(qm::FeatureFlagService::storageKey, flags);
        auto transport = std::make_shared<qm::api::FakeTransport>();
        auto service = std::make_shared<qm::FeatureFlagService>(
            std::make_shared<qm::api::FeatureFlagsApi>(transport), *box);
        registry.put<qm::FeatureFlagService>(service);
        if (withFlash)
            registry.put<qm::FlashService>(
                std::make_shared<qm::FlashService>(std::make_shared<qm::api::FlashApi>(transport), *box));
    }
    ~Switches() { qm::testing::settleBox(*box); }
    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
    qm::ServiceRegistry registry;
};

TEST(FlashSwitches, FormATreeUnderFlashQuestions)
{
    struct Case
    {
        const char* name;
        QJsonObject flags;
        bool withFlash;
        bool questions, daily, states, review, mascot;
    };
    const QJsonObject all{{"flash_questions", true},
                          {"daily_flash", true},
                          {"flash_topic_states", true},
                          {"topic_test_review", true},
                          {"flash_mascot", true}};
    QJsonObject rootOff = all;
    rootOff["flash_questions"] = false;
    QJsonObject dailyOff = all;
    dailyOff["daily_flash"] = false;
    QJsonObject statesOff = all;
    statesOff["flash_topic_states"] = false;
    const Case cases[] = {
        {"all on", all, true, true, true, true, true, true},
        {"root off", rootOff, true, false, false, false, false, false},
        {"no flash service", all, false, false, false, false, false, false},
        {"daily off keeps the mascot", dailyOff, true, true, false, false, false, true},
        {"states off hides the review", statesOff, true, true, true, false, false, true},
        {"nothing named", QJsonObject{}, true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches s(c.flags, c.withFlash);
        EXPECT_EQ(qm::flash::flashQuestionsEnabled(&s.registry), c.questions);
        EXPECT_EQ(qm::flash::dailyFlashEnabled(&s.registry), c.daily);
        EXPECT_EQ(qm::flash::flashTopicStatesEnabled(&s.registry), c.states);
        EXPECT_EQ(qm::flash::topicTestReviewEnabled(&s.registry), c.review);
        EXPECT_EQ(qm::flash::flashMascotEnabled(&s.registry), c.mascot);
    }
    qm::ServiceRegistry empty;
    EXPECT_FALSE(qm::flash::flashQuestionsEnabled(&empty));
}

FlashTodayDto todayOf(std::optional<qint64> subjects, std::optional<qint64> done)
{
    FlashTodayDto today;
    today.subjects = subjects;
    today.done = done;
    return today;
}

TEST(TodayFlashTexts, HeadingAndLine)
{
    EXPECT_EQ(qm::flash::todayFlashHeading(todayOf(3, 1)), QStringLiteral("Today's Flash: 1 of 3 done"));
    EXPECT_EQ(qm::flash::todayFlashHeading(std::nullopt), QStringLiteral("Today's Flash: 0 of 0 done"));
    struct Case
    {
        std::optional<qint64> subjects, done, streak;
        QString line;
    };
    const Case cases[] = {
        {3, 1, std::nullopt, QStringLiteral("2 courses left")},
         {3, 2, 1, QStringLiteral("1 course left")},
          {3, 3, std::nullopt, QStringLiteral("All done for today")},
           {2, 4, std::nullopt, QStringLiteral("All done for today")},
            {3, 1, 5, QStringLiteral("2 courses left \u00B7 5 days in a row")},
             {3, 3, 2, QStringLiteral("All done for today \u00B7 2 days in a row")},
              {std::nullopt, std::nullopt, std::nullopt, QStringLiteral("All done for today")},
             };
    for (const Case& c : cases)
        EXPECT_EQ(qm::flash::todayFlashLine(todayOf(c.subjects, c.done), c.streak), c.line);
}

TEST(TodayFlashTexts, CourseLabel)
{
    EXPECT_EQ(qm::flash::flashCourseLabel(QStringLiteral("  "), QStringLiteral("  Biology ")),
                                          QStringLiteral("Biology"));
    EXPECT_EQ(qm::flash::flashCourseLabel(QStringLiteral(" BIO 101 "), std::nullopt),
                                          QStringLiteral("BIO 101 \u00B7 Course"));
    EXPECT_EQ(qm::flash::flashCourseLabel(std::nullopt, std::nullopt), QStringLiteral("Course"));
    EXPECT_EQ(qm::flash::flashCourseLabel(QStringLiteral("CHM"), QStringLiteral("Chemistry")),
                                          QStringLiteral("CHM \u00B7 Chemistry"));
}

TEST(TodayFlashTexts, ReadyTopicsLine)
{
    EXPECT_FALSE(qm::flash::readyTopicsLine(std::nullopt).has_value());
    FlashTodayDto today;
    today.items = std::vector<FlashTodaySubjectDto>{};
    EXPECT_FALSE(qm::flash::readyTopicsLine(today).has_value());
    FlashTodaySubjectDto none, zero, one, two;
    zero.ready = 0;
    one.ready = 1;
    two.ready = 2;
    today.items = std::vector{none, zero};
    EXPECT_FALSE(qm::flash::readyTopicsLine(today).has_value());
    today.items = std::vector{none, one};
    EXPECT_EQ(qm::flash::readyTopicsLine(today), QStringLiteral("1 topic ready for its test"));
    today.items = std::vector{one, two};
    EXPECT_EQ(qm::flash::readyTopicsLine(today), QStringLiteral("3 topics ready for their tests"));
}

std::vector<MascotPose> posesOf(VaskerReactions& reactions, std::initializer_list<bool> verdicts)
{
    std::vector<MascotPose> poses;
    for (const bool right : verdicts) {
        reactions.answered(right);
        poses.push_back(reactions.reaction.peek()->pose);
    }
    return poses;
}

TEST(VaskerReactionsTest, VerdictsGiveCorrectStreakWrongAndComeback)
{
    VaskerReactions reactions;
    EXPECT_FALSE(reactions.reaction.peek().has_value());
    EXPECT_EQ(posesOf(reactions, {true, true, true}),
              (std::vector{MascotPose::correct, MascotPose::correct, MascotPose::streak}));
    EXPECT_EQ(reactions.reaction.peek()->seq, 3);
    EXPECT_EQ(
        posesOf(reactions, {false, true, true, true}),
        (std::vector{MascotPose::wrong, MascotPose::comeback, MascotPose::correct, MascotPose::streak}));
    EXPECT_EQ(posesOf(reactions, {false, false, true}),
              (std::vector{MascotPose::wrong, MascotPose::wrong, MascotPose::comeback}));
    // Showing a question does not reset the run.
    reactions.questionShown();
    EXPECT_EQ(posesOf(reactions, {true, true}), (std::vector{MascotPose::correct, MascotPose::streak}));
}

TEST(VaskerReactionsTest, AnsweringThinksOnceUntilSomethingElseShows)
{
    VaskerReactions reactions;
    int published = 0;
    auto stop = reactions.reaction.subscribe([&](const auto&) { ++published; });
    reactions.answering();
    reactions.answering();
    reactions.answering();
    EXPECT_EQ(published, 1);
    EXPECT_EQ(reactions.reaction.peek()->pose, MascotPose::thinking);
    EXPECT_FALSE(reactions.reaction.peek()->line.has_value());
    EXPECT_EQ(reactions.reaction.peek()->toString(), QStringLiteral("VaskerReaction(thinking, #1, -)"));
    reactions.questionShown();
    reactions.answering();
    EXPECT_EQ(published, 3);
    EXPECT_EQ(reactions.reaction.peek()->pose, MascotPose::thinking);
    stop();
}

TEST(VaskerReactionsTest, SessionEndPoses)
{
    struct Case
    {
        int right, total;
        MascotPose pose;
    };
    const Case cases[] = {{0, 0, MascotPose::sessionEnd}, {5, 5, MascotPose::perfect},
                          {7, 5, MascotPose::perfect},    {3, 5, MascotPose::sessionEnd},
                          {2, 5, MascotPose::lowScore},   {0, 4, MascotPose::lowScore},
                          {1, -1, MascotPose::sessionEnd}};
    for (const Case& c : cases) {
        VaskerReactions reactions;
        reactions.sessionEnded(c.right, c.total);
        EXPECT_EQ(reactions.reaction.peek()->pose, c.pose) << c.right << " of " << c.total;
    }
}

TEST(VaskerReactionsTest, APoseNeverRepeatsItsLineAndTopicLinesNeverShow)
{
    VaskerReactions reactions;
    reactions.questionShown();
    const QString first = *reactions.reaction.peek()->line;
    reactions.questionShown();
    const QString second = *reactions.reaction.peek()->line;
    EXPECT_NE(first, second);
    EXPECT_EQ((QSet<QString>{first, second}),
              (QSet<QString>{QStringLiteral("Here you go."), QStringLiteral("Try this one.")}));
    for (int i = 0; i < 30; ++i) {
        const QString before = reactions.reaction.peek()->line.value_or(QString());
        reactions.answered(false);
        const QString now = *reactions.reaction.peek()->line;
        EXPECT_FALSE(now.contains(VaskerLines::topicPlaceholder));
        if (i > 0) {
            EXPECT_NE(now, before);
        }
    }
}

TEST(VaskerLinesTest, UsableLinesFillInTheTopic)
{
    EXPECT_EQ(VaskerLines::usable(MascotPose::lowScore, QStringLiteral("   ")),
                                  (QStringList{QStringLiteral("Hard set. One more to settle it?"),
                                                              QStringLiteral("Tough round. Another go?")}));
    const QStringList withTopic =
        VaskerLines::usable(MascotPose::lowScore, QStringLiteral(" the carpal bones "));
    ASSERT_EQ(withTopic.size(), 3);
    EXPECT_EQ(withTopic.first(), QStringLiteral("That topic bites. One more on the carpal bones?"));
    EXPECT_TRUE(VaskerLines::usable(MascotPose::thinking).isEmpty());
    for (const MascotPose pose : qm::allMascotPoses)
        EXPECT_LE(VaskerLines::usable(pose).size(), 3) << qm::mascotPoseInfo(pose).name.toStdString();
}

} // namespace
