// The test page as the tutor and the student see it over the demo service: every daily state,
// the re-tests with "Show more", the attempts, the ordinary test's switch, the refusals of a
// start, the dialogs, and a refused page. Shots under shots/tests/.
#include "test_detail_rig.h"
#include "overlay_settle.h"

#include "app/core/frame/app_bottom_nav.h"
#include "app/core/navigation/routes.h"
#include "app/core/shared_ui/detail_kit.h"
#include "app/core/test_review/daily_tests.h"
#include "app/features/tests/create/test_create_pickers.h"
#include "app/features/tests/detail/bindings/test_detail_binding.h"
#include "app/features/tests/detail/views/test_detail_view.h"
#include "app/features/tests/detail/widgets/daily_panels.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using detailtest::DetailRig;
using detailtest::RigOptions;

QWidget* standIn(const RouteContext& route)
{
    auto* label = new QLabel(route.path);
    label->setObjectName(u"stand-in"_s);
    return label;
}

class TestDetailScreen : public ::testing::Test
{
protected:
    explicit TestDetailScreen() : rig(RigOptions{.demoData = true})
    {
        rig.screen.setRoutes({
            {Routes::testDetail,
             std::make_shared<TestDetailBinding>(),
             [](const RouteContext& route) -> QWidget* { return new TestDetailView(route); },
             {}},
            {Routes::testTake, nullptr, standIn, {}},
            {Routes::testResult, nullptr, standIn, {}},
            {Routes::tests, nullptr, standIn, {}},
        });
        setDeviceZoneOffsetForTests([] { return 3600; });
    }
    ~TestDetailScreen() override
    {
        // A sheet a test leaves open (the settings) answers its coroutine while the page lives.
        test::closeOverlays(rig.screen);
        setDateTimePickerForTests({});
        setDeviceZoneOffsetForTests({});
    }

    bool openTest(const QString& testId)
    {
        if (!rig.screen.open(Routes::testDetailPath(testId))) return false;
        return rig.screen.waitFor(u"test-detail-title"_s) && rig.screen.waitUntil([&] {
            return !rig.screen.text(u"test-detail-title"_s).isEmpty() &&
                   !rig.screen.find(u"test-detail-spinner"_s);
        });
    }
    void shots(const QString& name) { rig.screen.shotSet(u"tests/"_s + name); }
    // Shots of the page's end (the re-tests and the attempts), in both themes and both sizes.
    void endShots(const QString& name)
    {
        for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
            for (const QSize size : {test::ScreenHarness::kWideSize, test::ScreenHarness::kNarrowSize}) {
                ThemeHost::instance().setBrightness(brightness);
                rig.screen.window().resize(size);
                scrollToEnd();
                rig.screen.shot(
                    u"tests/%1-%2-%3x%4"_s.arg(name, brightness == Brightness::dark ? u"dark"_s : u"light"_s)
                        .arg(size.width())
                        .arg(size.height()));
            }
        }
        ThemeHost::instance().setBrightness(Brightness::light);
        rig.screen.window().resize(test::ScreenHarness::kWideSize);
    }
    // Scrolls the page to its end.
    void scrollToEnd()
    {
        auto* body = rig.screen.find<QScrollArea>(u"test-detail-body"_s);
        ASSERT_TRUE(body);
        rig.screen.settle();
        body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
        rig.screen.settle();
    }

    DetailRig rig;
};

QCoro::Task<std::optional<QDateTime>> pickedAt(QDateTime when) { co_return when; }

TEST_F(TestDetailScreen, TheTutorRunsADailyTestInEachState)
{
    rig.signInAs(test::demoStaffEmail);
    struct Case
    {
        const char* id;
        const char* state;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    const Case cases[] = {
        {"demo-test-5",
         "NEW",
         {"daily-enable", "daily-edit-questions", "daily-settings"},
         {"daily-complete", "daily-close", "daily-results", "daily-grant"}},
        {"demo-test-4",
         "ENABLED",
         {"daily-settings", "daily-complete", "daily-close", "daily-results", "daily-grant"},
         {"daily-enable", "daily-edit-questions"}},
        {"demo-test-6",
         "COMPLETED",
         {"daily-close", "daily-results", "daily-grant", "daily-retakes-more"},
         {"daily-complete", "daily-settings"}},
        {"demo-test-7",
         "CLOSED",
         {"daily-complete", "daily-results", "daily-grant"},
         {"daily-close", "daily-settings"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(openTest(QString::fromLatin1(c.id))) << c.id;
        ASSERT_TRUE(rig.screen.waitFor(u"daily-staff-card"_s)) << c.id;
        EXPECT_TRUE(rig.screen.find(u"daily-state-"_s + QString::fromLatin1(c.state))) << c.id;
        if (QString::fromLatin1(c.state) != u"NEW"_s) {
            ASSERT_TRUE(rig.screen.waitUntil([&] { return rig.screen.find(u"daily-retakes"_s) != nullptr; }))
                << c.id;
        }
        rig.screen.settle();
        for (const char* key : c.shown)
            EXPECT_TRUE(rig.screen.waitFor(QString::fromLatin1(key), 2000)) << c.id << " " << key;
        for (const char* key : c.hidden)
            EXPECT_FALSE(rig.screen.find(QString::fromLatin1(key))) << c.id << " " << key;
        // Each action draws its own glyph (none of them the app bar's refresh).
        const std::pair<const char*, QMIconKind> glyphs[] = {{"daily-enable", QMIconKind::play},
                                                             {"daily-edit-questions", QMIconKind::checklist},
                                                             {"daily-settings", QMIconKind::tune},
                                                             {"daily-results", QMIconKind::barChart},
                                                             {"daily-grant", QMIconKind::replay}};
        for (const auto& [key, glyph] : glyphs) {
            if (auto* button = rig.screen.find<QMButton>(QString::fromLatin1(key))) {
                EXPECT_EQ(button->iconKind(), glyph) << c.id << " " << key;
            }
        }
        EXPECT_FALSE(rig.screen.find(u"test-detail-open-switch"_s)) << c.id; // a daily test has no switch
        shots(u"detail-tutor-"_s + QString::fromLatin1(c.state).toLower());
    }
    EXPECT_EQ(rig.screen.text(u"daily-complete"_s), u"Mark completed (show answers)"_s);
}

TEST_F(TestDetailScreen, RetestsPageWithShowMore)
{
    rig.signInAs(test::demoStaffEmail);
    ASSERT_TRUE(openTest(u"demo-test-6"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"daily-retakes-more"_s));
    EXPECT_TRUE(rig.screen.find(u"daily-retake-demo-retake-6-20"_s));
    EXPECT_FALSE(rig.screen.find(u"daily-retake-demo-retake-6-21"_s));
    // A used grant cannot be withdrawn; an unused one can.
    EXPECT_FALSE(rig.screen.find(u"daily-withdraw-demo-retake-6-2"_s));
    EXPECT_TRUE(rig.screen.find(u"daily-withdraw-demo-retake-6-1"_s));
    // The page loads twice (the saved copy, then the server's); both reload the first page of
    // grants, and "Show more" waits for them.
    const auto showMoreReady = [&] {
        rig.screen.settle();
        auto* more = rig.screen.find<QAbstractButton>(u"daily-retakes-more"_s);
        return more && more->isEnabled();
    };
    auto page = rig.screen.registry().findOrNull<TestDetailController>(u"demo-test-6"_s);
    ASSERT_TRUE(page);
    ASSERT_TRUE(rig.screen.waitUntil([&] { return !page->page.running() && !page->retakesLoading.peek(); }));
    ASSERT_TRUE(rig.screen.waitUntil(showMoreReady));
    ASSERT_TRUE(rig.screen.click(u"daily-retakes-more"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"daily-retake-demo-retake-6-23"_s));
    rig.screen.settle();
    EXPECT_FALSE(rig.screen.find(u"daily-retakes-more"_s));
    endShots(u"detail-tutor-retakes"_s);
}

TEST_F(TestDetailScreen, TheGrantDialogListsTheClassAndGrants)
{
    rig.signInAs(test::demoStaffEmail);
    ASSERT_TRUE(openTest(u"demo-test-6"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"daily-grant"_s));
    ASSERT_TRUE(rig.screen.click(u"daily-grant"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"grant-student-user-bola"_s));
    // Nine members with an account; the guest without one is not listed.
    EXPECT_EQ(rig.screen.find(u"grant-dialog"_s)->findChildren<qm::QMCheckRow*>().size(), 9);
    EXPECT_FALSE(rig.screen.find(u"grant-seen-answers"_s)); // its answers were never shown
    ASSERT_TRUE(rig.screen.click(u"grant-confirm"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"grant-error"_s));
    EXPECT_EQ(rig.screen.text(u"grant-error"_s), TestDetailController::chooseWhoMessage);
    ASSERT_TRUE(rig.screen.click(u"grant-student-user-bola"_s));
    // The sentence goes once someone is chosen, and it was only ever in the dialog.
    ASSERT_TRUE(rig.screen.waitUntil([&] { return !rig.screen.find(u"grant-error"_s); }));
    for (const QLabel* label : rig.screen.window().findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text() == TestDetailController::chooseWhoMessage)
            << label->objectName().toStdString();
    rig.screen.shotSet(u"tests/detail-grant-dialog"_s);
    // The completed test needs an end: pick one.
    setDateTimePickerForTests(
        [](QWidget*, std::optional<QDateTime>) -> QCoro::Task<std::optional<QDateTime>> {
            co_return QDateTime::currentDateTimeUtc().addDays(2);
        });
    ASSERT_TRUE(rig.screen.click(u"grant-confirm"_s));
    ASSERT_TRUE(rig.screen.waitUntil(
        [&] { return rig.screen.text(u"grant-error"_s) == TestDetailController::needRetestEndMessage; }));
    ASSERT_TRUE(rig.screen.click(u"grant-until"_s));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return !rig.screen.find(u"grant-error"_s); }))
        << "an end is picked: the sentence asking for one goes";
    ASSERT_TRUE(rig.screen.click(u"grant-confirm"_s));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return !rig.screen.find(u"grant-dialog"_s); }));
    const auto sent = rig.screen.service().requestsTo("POST", "/api/v1/tests/:testId/retakes");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json.object().value(u"userIds"_s).toArray(), (QJsonArray{u"user-bola"_s}));
}

TEST_F(TestDetailScreen, TheStudentSeesTheirDailyState)
{
    rig.signInAs(test::demoStudentEmail);
    struct Case
    {
        const char* id;
        const char* name;
        bool start;
    };
    const Case cases[] = {
        {"demo-test-4", "enabled", true},
        {"demo-test-6", "completed", false},
        {"demo-test-7", "closed", false},
        {"demo-test-8", "retest", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(openTest(QString::fromLatin1(c.id))) << c.id;
        ASSERT_TRUE(rig.screen.waitFor(u"daily-student-card"_s)) << c.id;
        EXPECT_FALSE(rig.screen.find(u"daily-staff-card"_s)) << c.id;
        EXPECT_FALSE(rig.screen.find(u"test-detail-archive"_s)) << c.id;
        rig.screen.settle();
        EXPECT_EQ(rig.screen.find(u"test-detail-start"_s) != nullptr, c.start) << c.id;
        shots(u"detail-student-"_s + QString::fromLatin1(c.name));
    }
    ASSERT_TRUE(openTest(u"demo-test-7"_s));
    EXPECT_EQ(rig.screen.text(u"daily-student-state"_s),
              u"Your tutor closed this test. The answers stay hidden."_s);
    // A page of the Tests tab: in a narrow window its bottom bar shows that tab.
    rig.screen.window().resize(test::ScreenHarness::kNarrowSize);
    rig.screen.settle();
    const auto* nav = rig.screen.page()->findChild<AppBottomNav*>();
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->index(), 0);
    EXPECT_TRUE(nav->isVisible());
    rig.screen.window().resize(test::ScreenHarness::kWideSize);
}

TEST_F(TestDetailScreen, StartingShowsTheServersRefusalUnderTheCards)
{
    rig.signInAs(test::demoStudentEmail);
    rig.screen.service().route("POST", "/api/v1/attempts", [](const test::FakeRequest&) {
        return test::FakeResponse::error(409, "DAILY_TEST_ENDED", "Ended.");
    });
    ASSERT_TRUE(openTest(u"demo-test-4"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"test-detail-start"_s));
    ASSERT_TRUE(rig.screen.click(u"test-detail-start"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"test-detail-error-line"_s));
    EXPECT_EQ(rig.screen.text(u"test-detail-error-line"_s), TestDetailController::dailyTestEndedMessage);
    EXPECT_FALSE(rig.screen.find(u"stand-in"_s));

    rig.screen.service().removeRoutes("POST", "/api/v1/attempts");
    rig.screen.service().json(
        "POST", "/api/v1/attempts", 200,
        QJsonDocument(QJsonObject{{"id", "a-7"}, {"testId", "demo-test-4"}, {"status", "IN_PROGRESS"}}));
    ASSERT_TRUE(rig.screen.click(u"test-detail-start"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"stand-in"_s));
    EXPECT_EQ(rig.screen.text(u"stand-in"_s), Routes::testTakePath(u"demo-test-4"_s, u"a-7"_s));
}

TEST_F(TestDetailScreen, AttemptsAndTheOrdinaryTestsSwitch)
{
    rig.signInAs(test::demoStudentEmail);
    ASSERT_TRUE(openTest(u"demo-test-1"_s));
    ASSERT_TRUE(rig.screen.waitUntil([&] {
        return rig.screen.find(u"attempts-empty"_s) || rig.screen.find(u"attempt-demo-attempt-1"_s);
    }));
    shots(u"detail-student-attempts"_s);
    endShots(u"detail-student-attempts-end"_s);

    rig.signInAs(test::demoStaffEmail);
    ASSERT_TRUE(openTest(u"demo-test-1"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"test-detail-open-switch"_s));
    ASSERT_TRUE(rig.screen.waitForEnabled(u"test-detail-open-switch"_s));
    auto* open = rig.screen.find<QAbstractButton>(u"test-detail-open-switch"_s);
    EXPECT_TRUE(open->isChecked());
    ASSERT_TRUE(rig.screen.click(u"test-detail-open-switch"_s));
    ASSERT_TRUE(rig.screen.waitUntil([&] {
        auto* sw = rig.screen.find<QAbstractButton>(u"test-detail-open-switch"_s);
        return sw && !sw->isChecked() &&
               !rig.screen.service().requestsTo("PUT", "/api/v1/tests/:testId/availability").empty();
    }));
    rig.screen.settle();
    EXPECT_EQ(rig.screen.service().requestsTo("PUT", "/api/v1/tests/:testId/availability").size(), 1u);
    shots(u"detail-tutor-ordinary"_s);

    ASSERT_TRUE(openTest(u"demo-test-9"_s));
    EXPECT_TRUE(rig.screen.waitFor(u"test-detail-closed"_s));
}

TEST_F(TestDetailScreen, TheMissingKeysDialogListsTheQuestions)
{
    rig.signInAs(test::demoStaffEmail);
    rig.screen.service().route("POST", "/api/v1/tests/:testId/enable", [](const test::FakeRequest&) {
        const QJsonObject body{
            {"code", "KEYS_MISSING"},
            {"message", "Some questions have no answer key."},
            {"details", QJsonObject{{"missing", QJsonArray{QJsonObject{{"position", 3}},
                                                           QJsonObject{{"questionId", "demo-test-5-q2"}}}}}}};
        return test::FakeResponse::json(409, body);
    });
    ASSERT_TRUE(openTest(u"demo-test-5"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"daily-enable"_s));
    ASSERT_TRUE(rig.screen.click(u"daily-enable"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"daily-missing-keys"_s));
    EXPECT_EQ(rig.screen.text(u"daily-missing-keys-list"_s),
              u"Q2 has no answer yet.\nQ4 has no answer yet."_s);
    EXPECT_FALSE(rig.screen.find(u"test-detail-error-line"_s));
    rig.screen.shotSet(u"tests/detail-missing-keys"_s);
    ASSERT_TRUE(rig.screen.click(u"daily-missing-keys-ok"_s));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return !rig.screen.find(u"daily-missing-keys"_s); }));

    // The settings of the draft.
    ASSERT_TRUE(rig.screen.click(u"daily-settings"_s));
    ASSERT_TRUE(rig.screen.waitFor(u"daily-settings-title"_s));
    EXPECT_TRUE(rig.screen.find<QAbstractButton>(u"daily-settings-limit-10"_s)->isChecked());
    rig.screen.shotSet(u"tests/detail-settings"_s);
    // The end: the creation's day-and-time picker, opened at the current end each time.
    std::vector<std::optional<QDateTime>> asked;
    const QDateTime chosen = QDateTime::currentDateTimeUtc().addDays(3);
    setDateTimePickerForTests([&asked, chosen](QWidget*, std::optional<QDateTime> initial) {
        asked.push_back(initial);
        return pickedAt(chosen);
    });
    ASSERT_TRUE(rig.screen.click(u"daily-settings-ends"_s));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return asked.size() == 1; }));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return rig.screen.find(u"daily-settings-clear"_s); }));
    ASSERT_TRUE(rig.screen.click(u"daily-settings-ends"_s));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return asked.size() == 2; }));
    ASSERT_TRUE(asked[1]);
    EXPECT_EQ(asked[1]->toSecsSinceEpoch(), chosen.toSecsSinceEpoch());
}

TEST_F(TestDetailScreen, ARefusedPageShowsTheErrorAndRetries)
{
    rig.signInAs(test::demoStudentEmail);
    ASSERT_TRUE(rig.screen.open(Routes::testDetailPath(u"no-such-test"_s)));
    ASSERT_TRUE(rig.screen.waitFor(u"test-detail-error"_s));
    EXPECT_FALSE(rig.screen.find(u"test-detail-start"_s));
    shots(u"detail-refused"_s);
}

} // namespace
} // namespace qm
