// The flash home page through the screen harness, over the real FlashService against the fake
// service with the demo data: today's Flash in each state with its ready banners, the other
// courses, the plain page without the daily Flash, the loading, error and empty states, the
// busy row while a start runs, the source sheet, the custom subject choice, the reminder and the
// mascot setting. Shots under shots/flash-home/.
#include "app/core/navigation/routes.h"
#include "app/features/flash/home/flash_view.h"
#include "app/features/flash/home/reminder_time_dialog.h"
#include "app/routes/app_pages.h"
#include "flash_home_bench.h"
#include "mascot/mascot_widget.h"
#include "platform/state/binding.h"
#include "qt_printers.h"
#include "screen_harness.h"
#include "task_probe.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_switch.h"
#include "widgets/qm_time_picker.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include <gtest/gtest.h>

namespace {

using qm::FlashController;
using qm::FlashView;
using qm::Routes;
using qm::flashhometest::FlashHomeBench;
using qm::test::Failure;
using qm::test::FakeResponse;
using namespace std::chrono_literals;

class FlashHomeScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qm::RouteEntry page;
        page.pattern = Routes::flash;
        page.binding = qm::makeBinding([this](const qm::RouteContext& route) {
            route.services().lazyPut<FlashController>(
                [this] { return std::make_shared<FlashController>(bench.deps()); });
        });
        page.view = [](const qm::RouteContext& route) -> QWidget* { return new FlashView(route); };
        screen.setRoutes({page});
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/flash-home"));
    }

    bool openList()
    {
        if (!screen.open(Routes::flash)) return false;
        return screen.waitFor(QStringLiteral("flash-list")) != nullptr;
    }
    void shots(const char* name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("flash-home/") + QLatin1String(name)))
            EXPECT_FALSE(path.isEmpty()) << name;
    }
    bool enabled(const QString& key) const
    {
        QWidget* widget = screen.find(key);
        return widget && widget->isEnabled();
    }

    qm::test::ScreenHarness screen;
    FlashHomeBench bench{screen.service()};
};

TEST_F(FlashHomeScreen, TodaysFlashShowsEverySubjectInItsState)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find(QStringLiteral("flash-subject-course-mech")); }));
    EXPECT_EQ(screen.text(QStringLiteral("flash-today-heading")),
                          QStringLiteral("Today's Flash: 1 of 6 done"));
    EXPECT_EQ(screen.text(QStringLiteral("flash-today-figure")), QStringLiteral("5"));
    EXPECT_EQ(screen.text(QStringLiteral("flash-today-caption")), QStringLiteral("4 of 5 right today"));
    EXPECT_EQ(screen.text(QStringLiteral("flash-streak-figure")), QStringLiteral("4"));
    EXPECT_EQ(screen.text(QStringLiteral("flash-streak-caption")), QStringLiteral("days in a row"));
    for (const char* course : {"course-mech", "course-waves", "course-organic", "course-electricity",
                               "course-further-maths", "course-literature"})
        EXPECT_NE(screen.find(QStringLiteral("flash-subject-") + QLatin1String(course)), nullptr) << course;
    // Ready banners for the two subjects with ready topics.
    EXPECT_NE(screen.find(QStringLiteral("flash-ready-course-mech")), nullptr);
    EXPECT_NE(screen.find(QStringLiteral("flash-ready-course-organic")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("flash-ready-course-waves")), nullptr);
    // Topics buttons only on subjects with topic states.
    EXPECT_NE(screen.find(QStringLiteral("flash-topics-course-electricity")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("flash-topics-course-further-maths")), nullptr);
    // The other courses and the reminder.
    EXPECT_NE(screen.find(QStringLiteral("flash-course-demo-vask-1/course-cells")), nullptr);
    EXPECT_NE(screen.find(QStringLiteral("flash-course-space-geo-ss2/course-geography")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("flash-course-space-phy-ss2/course-mech")), nullptr);
    EXPECT_EQ(screen.text(QStringLiteral("flash-reminder-time")), QStringLiteral("18:30"));
    EXPECT_NE(screen.find(QStringLiteral("flash-vasker-hide")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("flash-start-any")), nullptr);
    shots("daily");

    // The bottom of the page: the other courses, the reminder and the mascot.
    auto* scroll = screen.find<QScrollArea>(QStringLiteral("flash-list"));
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    screen.settle();
    shots("daily-bottom");
}

TEST_F(FlashHomeScreen, RowsThatCannotStartIgnoreTaps)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-subject-course-literature")));
    // Nothing to flash without topic states, and a course without questions: dimmed, inert.
    ASSERT_TRUE(screen.click(QStringLiteral("flash-subject-course-literature")));
    ASSERT_TRUE(screen.click(QStringLiteral("flash-course-space-geo-ss2/course-geography")));
    screen.settle();
    EXPECT_TRUE(bench.opened.empty());
    EXPECT_TRUE(screen.service().requestsTo("POST", "/api/v1/flash/sessions").empty());
    // Nothing to flash with topic states opens custom Flash.
    ASSERT_TRUE(screen.click(QStringLiteral("flash-subject-course-electricity")));
    EXPECT_EQ(bench.openedRoutes(), (std::vector<QString>{Routes::flashCustomPath(QStringLiteral("space-phy-ss2"), QStringLiteral("course-electricity"))}));
}

TEST_F(FlashHomeScreen, WhileAStartRunsItsRowSpinsAndTheOtherStartsWait)
{
    qm::test::FakeGate session;
    screen.service().failNext("POST", "/api/v1/flash/recommended", Failure::held(session));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-subject-course-mech")));
    ASSERT_TRUE(screen.click(QStringLiteral("flash-subject-course-mech")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-busy-course-mech")));
    EXPECT_EQ(screen.find(QStringLiteral("flash-topics-course-mech")), nullptr);
    EXPECT_FALSE(enabled(QStringLiteral("flash-topics-course-organic")));
    EXPECT_FALSE(enabled(QStringLiteral("flash-subject-course-organic")));
    EXPECT_FALSE(enabled(QStringLiteral("flash-course-demo-vask-1/course-cells")));
    EXPECT_FALSE(enabled(QStringLiteral("flash-custom")));
    // A subject without topic states only opens the picker, so it stays tappable.
    EXPECT_TRUE(enabled(QStringLiteral("flash-subject-course-further-maths")));
    shots("starting");
    session.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !bench.opened.empty(); }));
    EXPECT_TRUE(bench.opened.front().route.endsWith(u"?flash=1"));
    ASSERT_TRUE(screen.waitUntil([&] { return enabled(QStringLiteral("flash-topics-course-organic")); }));
}

TEST_F(FlashHomeScreen, WithoutTheDailyFlashItOffersFiveQuestionsFromAnyCourse)
{
    bench.dailyOn = false;
    bench.vasker = false;
    ASSERT_TRUE(openList());
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-start-any")));
    EXPECT_EQ(screen.find(QStringLiteral("flash-today-heading")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("flash-vasker-hide")), nullptr);
    EXPECT_NE(screen.find(QStringLiteral("flash-course-space-phy-ss2/course-mech")), nullptr);
    shots("plain");

    qm::test::FakeGate session;
    screen.service().failNext("POST", "/api/v1/flash/sessions", Failure::held(session));
    ASSERT_TRUE(screen.click(QStringLiteral("flash-start-any")));
    auto* start = screen.find<qm::QMButton>(QStringLiteral("flash-start-any"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(screen.waitUntil([&] { return start->busy(); }));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(enabled(QStringLiteral("flash-course-space-phy-ss2/course-mech")));
    session.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !bench.opened.empty(); }));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/flash/sessions").size(), 1u);
}

TEST_F(FlashHomeScreen, TheFirstLoadFailureOffersRetry)
{
    screen.service().failNext("GET", "/api/v1/flash/courses", Failure::status(500, "BOOM", "Flash is down."));
    ASSERT_TRUE(screen.open(Routes::flash));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-error")));
    shots("error");
    ASSERT_TRUE(screen.click(QStringLiteral("flash-retry")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-list")));
}

TEST_F(FlashHomeScreen, LoadingThenNothingToFlashFromEvenWithTodaysSubjects)
{
    qm::test::FakeGate courses;
    screen.service().failNext(
        "GET", "/api/v1/flash/courses",
        Failure::answer(FakeResponse::json(200, QJsonObject{{"items", QJsonArray{}}})).until(courses));
    ASSERT_TRUE(screen.open(Routes::flash));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-loading")));
    shots("loading");
    courses.open();
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-empty")));
    EXPECT_FALSE(bench.flash->today.peek()->items->empty());
    shots("empty");
}

TEST_F(FlashHomeScreen, AFailedRefreshKeepsTheList)
{
    ASSERT_TRUE(openList());
    screen.service().failNext("GET", "/api/v1/flash/courses", Failure::status(500, "BOOM", "Flash is down."));
    auto c = screen.registry().find<FlashController>();
    ASSERT_TRUE(screen.click(QStringLiteral("flash-refresh")));
    ASSERT_TRUE(screen.waitUntil([&] { return c->error.peek().has_value(); }));
    EXPECT_NE(screen.find(QStringLiteral("flash-list")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("flash-error")), nullptr);
}

TEST_F(FlashHomeScreen, TheSourceSheetOffersWhatTheCourseHas)
{
    bench.mixOn = true;
    ASSERT_TRUE(openList());
    const QString chip = QStringLiteral("flash-source-demo-vask-1/course-cells");
    ASSERT_TRUE(screen.waitFor(chip));
    EXPECT_EQ(screen.text(chip), QStringLiteral("Blend \u25BE"));
    // No chip on a row that cannot start.
    EXPECT_EQ(screen.find(QStringLiteral("flash-source-space-geo-ss2/course-geography")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("flash-source-space-eng-ss2/course-literature")), nullptr);
    EXPECT_NE(screen.find(QStringLiteral("flash-source-space-mth-ss2/course-further-maths")), nullptr);

    ASSERT_TRUE(screen.click(chip));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-source-option-SYLLABUS")));
    EXPECT_FALSE(enabled(QStringLiteral("flash-source-option-PAST_PAPER")));
    EXPECT_TRUE(enabled(QStringLiteral("flash-source-option-TAUGHT")));
    shots("sources");
    // A refused choice keeps the sheet; an offered one closes it and shows on the chip.
    screen.click(QStringLiteral("flash-source-option-PAST_PAPER"));
    screen.settle();
    EXPECT_NE(screen.find(QStringLiteral("flash-sources-sheet")), nullptr);
    ASSERT_TRUE(screen.click(QStringLiteral("flash-source-option-TAUGHT")));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("flash-sources-sheet")); }));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text(chip) == QStringLiteral("What I was taught \u25BE"); }));
}

TEST_F(FlashHomeScreen, CustomFlashAsksWhichSubject)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-custom")));
    ASSERT_TRUE(screen.click(QStringLiteral("flash-custom")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-custom-subjects")));
    EXPECT_NE(screen.find(QStringLiteral("flash-custom-subject-course-electricity")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("flash-custom-subject-course-further-maths")), nullptr);
    shots("custom-choice");
    ASSERT_TRUE(screen.click(QStringLiteral("flash-custom-subject-course-organic")));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("flash-custom-subjects")); }));
    EXPECT_EQ(bench.openedRoutes(), (std::vector<QString>{Routes::flashCustomPath(
                                        QStringLiteral("space-chm-ss2"), QStringLiteral("course-organic"))}));
}

TEST_F(FlashHomeScreen, WithOneCustomSubjectCustomFlashOpensIt)
{
    QJsonObject one{{"spaceId", "space-phy-ss2"},
                    {"courseId", "course-mech"},
                    {"title", "Mechanics"},
                    {"code", "PHY 201"},
                    {"state", "DUE"},
                    {"statesApply", true}};
    screen.service().failAlways(
        "GET", "/api/v1/flash/today",
        Failure::answer(
            FakeResponse::json(200, QJsonObject{{"subjects", 1}, {"done", 0}, {"items", QJsonArray{one}}})));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-custom")));
    ASSERT_TRUE(screen.click(QStringLiteral("flash-custom")));
    screen.settle();
    EXPECT_EQ(screen.find(QStringLiteral("flash-custom-subjects")), nullptr);
    EXPECT_EQ(bench.openedRoutes(), (std::vector<QString>{Routes::flashCustomPath(
                                        QStringLiteral("space-phy-ss2"), QStringLiteral("course-mech"))}));
}

TEST_F(FlashHomeScreen, TheReminderFollowsWhatTheServerStored)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(screen.waitFor(QStringLiteral("flash-reminder-time")));
    bench.pickAnswer = QTime(7, 5);
    ASSERT_TRUE(screen.click(QStringLiteral("flash-reminder-time")));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text(QStringLiteral("flash-reminder-time")) == u"07:05"; }));
    ASSERT_EQ(bench.asked.size(), 1u);
    EXPECT_EQ(bench.asked[0], QTime(18, 30));
    ASSERT_TRUE(screen.waitUntil([&] { return enabled(QStringLiteral("flash-reminder")); }));

    // Off: the time row goes.
    ASSERT_TRUE(screen.click(QStringLiteral("flash-reminder")));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("flash-reminder-time")); }));
    auto* toggle = screen.find<qm::QMSwitch>(QStringLiteral("flash-reminder"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isChecked());

    // A failed save leaves the switch as the server last answered.
    screen.service().failNext("PUT", "/api/v1/flash/reminder",
                              Failure::status(500, "BOOM", "Could not save."));
    ASSERT_TRUE(screen.waitUntil([&] { return toggle->isEnabled(); }));
    ASSERT_TRUE(screen.click(QStringLiteral("flash-reminder")));
    ASSERT_TRUE(screen.waitUntil([&] { return !bench.errors.empty(); }));
    screen.settle();
    EXPECT_FALSE(toggle->isChecked());
}

TEST_F(FlashHomeScreen, TheMascotCardHidesTheMascot)
{
    ASSERT_TRUE(openList());
    auto* toggle = screen.waitFor<qm::QMSwitch>(QStringLiteral("flash-vasker-hide"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isChecked());
    ASSERT_TRUE(screen.click(QStringLiteral("flash-vasker-hide")));
    ASSERT_TRUE(screen.waitUntil([&] { return bench.vaskerPrefs->hidden().peek(); }));
    EXPECT_TRUE(toggle->isChecked());
    auto* card = screen.find(QStringLiteral("flash-vasker-card"));
    ASSERT_NE(card, nullptr);
    for (auto* figure : card->findChildren<qm::MascotWidget*>())
        EXPECT_EQ(figure->still(), std::optional<bool>(true));
}

} // namespace

namespace {

TEST(FlashHomeRoutes, BothPagesAreBuiltBehindTheSignInGuardOnly)
{
    const auto entries = qm::AppPages::routes();
    for (const QString& pattern : {Routes::flash, Routes::adminFeaturesVasker}) {
        SCOPED_TRACE(pattern.toStdString());
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const qm::RouteEntry& entry) {
            return entry.pattern == pattern;
        });
        ASSERT_NE(found, entries.end());
        EXPECT_TRUE(bool(found->view));
        EXPECT_TRUE(bool(found->binding));
        EXPECT_EQ(qm::AppPages::guardKinds(*found),
                  std::vector<qm::AppPages::GuardKind>{qm::AppPages::GuardKind::signIn});
    }
}

} // namespace

namespace {

TEST_F(FlashHomeScreen, TheReminderDialogAnswersThePickedTimeOrNothing)
{
    ASSERT_TRUE(openList());
    // Typed: the field reads the time as every time on screen, and Set stays off while it
    // holds something it cannot read.
    auto picked = qm::testing::watch(qm::askReminderTime(QTime(7, 30)));
    auto* picker = screen.waitFor<qm::QMTimePicker>(qm::ReminderTimeDialog::timeKey);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->field()->text(), QStringLiteral("7:30 am"));
    ASSERT_NE(picker->list()->currentItem(), nullptr);
    EXPECT_EQ(picker->list()->currentItem()->text(), QStringLiteral("7:30 am"));
    picker->field()->clear();
    ASSERT_TRUE(screen.type(QStringLiteral("qmTimePickerField"), QStringLiteral("25:00")));
    EXPECT_TRUE(screen.waitForEnabled(qm::ReminderTimeDialog::setKey, false));
    EXPECT_FALSE(screen.click(qm::ReminderTimeDialog::setKey));
    picker->field()->clear();
    ASSERT_TRUE(screen.type(QStringLiteral("qmTimePickerField"), QStringLiteral("9:15 pm")));
    ASSERT_TRUE(screen.waitForEnabled(qm::ReminderTimeDialog::setKey));
    // The list follows what was typed rather than keep the time the dialog opened on.
    ASSERT_NE(picker->list()->currentItem(), nullptr);
    EXPECT_EQ(picker->list()->currentItem()->text(), QStringLiteral("9:15 pm"));
    shots("reminder-dialog");
    ASSERT_TRUE(screen.click(qm::ReminderTimeDialog::setKey));
    ASSERT_TRUE(screen.waitUntil([&] { return picked->done; }));
    ASSERT_TRUE(picked->value.has_value());
    EXPECT_EQ(*picked->value, std::optional<QTime>(QTime(21, 15)));

    // With the keys: down the list a quarter hour, and Return sets it.
    auto listed = qm::testing::watch(qm::askReminderTime(QTime(19, 0)));
    picker = screen.waitFor<qm::QMTimePicker>(qm::ReminderTimeDialog::timeKey);
    ASSERT_NE(picker, nullptr);
    picker->list()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(screen.press(QStringLiteral("qmTimePickerList"), Qt::Key_Down));
    EXPECT_EQ(picker->field()->text(), QStringLiteral("7:15 pm"));
    ASSERT_TRUE(screen.press(QStringLiteral("qmTimePickerList"), Qt::Key_Return));
    ASSERT_TRUE(screen.waitUntil([&] { return listed->done; }));
    ASSERT_TRUE(listed->value.has_value());
    EXPECT_EQ(*listed->value, std::optional<QTime>(QTime(19, 15)));

    auto cancelled = qm::testing::watch(qm::askReminderTime(QTime(19, 0)));
    ASSERT_TRUE(screen.waitFor(qm::ReminderTimeDialog::cancelKey));
    ASSERT_TRUE(screen.click(qm::ReminderTimeDialog::cancelKey));
    ASSERT_TRUE(screen.waitUntil([&] { return cancelled->done; }));
    ASSERT_TRUE(cancelled->value.has_value());
    EXPECT_EQ(*cancelled->value, std::nullopt);
}

} // namespace
