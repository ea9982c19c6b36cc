// Today's Flash card over the home feed's controller and the practice mascot's reaction view,
// opened on a page of the screen harness: what the card says in each state, its ready line,
// hiding without today's Flash, the tap and the keyboard; the mascot following its reactions.
// Shots under shots/flash/.
#include "app/core/seams/flash_summary_source.h"
#include "app/core/shared_ui/vasker_reactions.h"
#include "app/features/flash/vasker/vasker_reaction_view.h"
#include "app/features/home/controllers/home_controller.h"
#include "app/features/home/widgets/today_flash_card.h"
#include "mascot/mascot_widget.h"
#include "qt_printers.h"
#include "screen_harness.h"
#include "widgets/qm_card.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using qm::TodayFlashCard;
using qm::api::FlashSummaryDto;
using qm::api::FlashTodayDto;
using qm::api::FlashTodaySubjectDto;

// A flash service whose state the test sets, as its refreshes would keep it.
class StillFlash : public qm::FlashSummarySource
{
public:
    QCoro::Task<std::optional<FlashSummaryDto>> refreshSummary() override { co_return std::nullopt; }
    QCoro::Task<std::optional<FlashTodayDto>> refreshToday() override { co_return std::nullopt; }
};

class FlashCardScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qm::HomeController::Deps deps;
        deps.flash = flash;
        deps.flashQuestions = [this] { return questionsOn; };
        deps.dailyFlash = [this] { return dailyOn; };
        deps.toNamed = [this](const QString& route, const QVariant&) { opened.push_back(route); };
        home = std::make_shared<qm::HomeController>(std::move(deps));

        qm::RouteEntry page;
        page.pattern = QStringLiteral("/flash-card");
        page.view = [this](const qm::RouteContext&) -> QWidget* {
            auto* widget = new QWidget;
            widget->setObjectName(QStringLiteral("flash-card-page"));
            auto* layout = new QVBoxLayout(widget);
            layout->setContentsMargins(16, 16, 16, 16);
            layout->setSpacing(16);
            layout->addWidget(new TodayFlashCard(home, widget));
            layout->addWidget(new qm::VaskerReactionView(reactions, widget), 0, Qt::AlignLeft);
            layout->addStretch(1);
            return widget;
        };
        screen.setRoutes({page});
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/flash"));
    }

    void shots(const char* name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("flash/") + QLatin1String(name)))
            EXPECT_FALSE(path.isEmpty()) << name;
    }

    static FlashTodayDto todayOf(qint64 subjects, qint64 done, qint64 ready)
    {
        FlashTodayDto today;
        today.subjects = subjects;
        today.done = done;
        FlashTodaySubjectDto subject;
        subject.ready = ready;
        today.items = std::vector{subject};
        return today;
    }

    bool questionsOn = true;
    bool dailyOn = true;
    std::vector<QString> opened;
    std::shared_ptr<StillFlash> flash = std::make_shared<StillFlash>();
    qm::VaskerReactions reactions;
    std::shared_ptr<qm::HomeController> home;
    qm::test::ScreenHarness screen;
};

TEST_F(FlashCardScreen, StartedTodayShowsProgressStreakAndReadyTopics)
{
    flash->today.set(todayOf(3, 1, 2));
    FlashSummaryDto summary;
    summary.streakDays = 5;
    flash->summary.set(summary);
    ASSERT_TRUE(screen.open(QStringLiteral("/flash-card")));
    ASSERT_TRUE(screen.waitFor(TodayFlashCard::cardKey));
    EXPECT_EQ(screen.text(TodayFlashCard::headingKey), QStringLiteral("Today's Flash: 1 of 3 done"));
    EXPECT_EQ(screen.text(TodayFlashCard::lineKey), QStringLiteral("2 courses left \u00B7 5 days in a row"));
    EXPECT_EQ(screen.text(TodayFlashCard::readyKey), QStringLiteral("2 topics ready for their tests"));
    EXPECT_EQ(screen.find<QLabel>(TodayFlashCard::headingKey)->textFormat(), Qt::PlainText);
    shots("today-started");

    // The card follows the flash service: one more course done, no topic ready.
    flash->today.set(todayOf(3, 2, 0));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text(TodayFlashCard::lineKey).startsWith(u"1 course left"); }));
    EXPECT_EQ(screen.find(TodayFlashCard::readyKey), nullptr);
}

TEST_F(FlashCardScreen, WithoutSubjectsItInvitesAndStillOpensTheFlashHome)
{
    flash->today.set(todayOf(0, 0, 0));
    ASSERT_TRUE(screen.open(QStringLiteral("/flash-card")));
    ASSERT_TRUE(screen.waitFor(TodayFlashCard::cardKey));
    EXPECT_EQ(screen.text(TodayFlashCard::headingKey), TodayFlashCard::idleHeading);
    EXPECT_EQ(screen.text(TodayFlashCard::lineKey), TodayFlashCard::idleLine);
    shots("today-idle");
    ASSERT_TRUE(screen.click(TodayFlashCard::cardKey));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), QStringLiteral("/home/flash"));

    // From the keyboard too, with the focus on the card.
    auto* card = screen.find<qm::QMCard>(TodayFlashCard::cardKey);
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->focusPolicy() & Qt::TabFocus, 0);
    card->clearFocus();
    card->setFocus(Qt::TabFocusReason);
    screen.settle();
    EXPECT_TRUE(card->hasFocus());
    EXPECT_FALSE(screen.shot(QStringLiteral("flash/today-focused")).isEmpty());
    ASSERT_TRUE(screen.press(TodayFlashCard::cardKey, Qt::Key_Return));
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(FlashCardScreen, DrawsNothingWithoutTodaysFlash)
{
    struct Case
    {
        const char* name;
        bool questions, daily;
    };
    for (const Case& c : {Case{"daily off", true, false}, Case{"questions off", false, true}}) {
        SCOPED_TRACE(c.name);
        questionsOn = c.questions;
        dailyOn = c.daily;
        flash->today.set(todayOf(3, 1, 1));
        ASSERT_TRUE(screen.open(QStringLiteral("/flash-card")));
        screen.settle();
        EXPECT_EQ(screen.find(TodayFlashCard::cardKey), nullptr);
    }
}

TEST_F(FlashCardScreen, TheMascotFollowsItsReactions)
{
    ASSERT_TRUE(screen.open(QStringLiteral("/flash-card")));
    screen.settle();
    EXPECT_EQ(screen.find(qm::VaskerReactionView::viewKey), nullptr); // nothing before the first
    reactions.questionShown();
    auto* view = screen.waitFor<qm::VaskerReactionView>(qm::VaskerReactionView::viewKey);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->figure()->pose(), qm::MascotPose::serve);
    EXPECT_EQ(screen.text(qm::VaskerReactionView::lineKey), *reactions.reaction.peek()->line);

    reactions.answering();
    ASSERT_TRUE(screen.waitUntil([&] { return view->figure()->pose() == qm::MascotPose::thinking; }));
    EXPECT_EQ(screen.find(qm::VaskerReactionView::lineKey), nullptr);

    reactions.answered(true);
    ASSERT_TRUE(screen.waitUntil([&] { return view->figure()->pose() == qm::MascotPose::correct; }));
    const int cue = view->figure()->cue();
    reactions.answered(true);
    ASSERT_TRUE(screen.waitUntil([&] { return view->figure()->cue() > cue; }));
    EXPECT_EQ(view->figure()->pose(), qm::MascotPose::correct);
    view->figure()->setStill(true);
    view->figure()->finishFade();
    flash->today.set(todayOf(2, 2, 1));
    screen.settle();
    shots("mascot-correct");
}

} // namespace
