// The review session panel of a class test's page and its card: when it shows, the live session
// and its kept code, the 15 s poll only while a review is live, the page open and the
// application in the foreground, the actions, and the card's lines.
#include "review_test_rig.h"
#include "task_probe.h"

#include "app/core/common/time_labels.h"
#include "app/core/shared_ui/review_session_card.h"
#include "app/core/shared_ui/review_session_panel.h"
#include "app/core/test_review/test_service.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/api/tests_api.h"
#include "box_settle.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using qm::ReviewSessionPanel;
using qm::reviewtest::finishTask;
using qm::test::Failure;
using qm::test::FakeResponse;

const std::string kSessions = "/api/v1/tests/:testId/review-sessions";
const std::string kEnd = "/api/v1/review-sessions/:sessionId";
const QString kTest = QStringLiteral("demo-test-2");

// The test page's controller as far as the panel needs it: the owner of its work.
class PanelHost : public qm::Controller
{
public:
    void shut() { runCloseHook(); }
};

qm::api::TestDetail closedClassTest()
{
    qm::api::TestDetail test;
    test.title = QStringLiteral("Photosynthesis check");
    test.canReadPapers = true;
    test.audience = qm::api::TestDetailAudienceEnum::SPACE;
    test.kind = QStringLiteral("TEST");
    test.availability = QStringLiteral("CLOSED");
    test.revealAnswers = true;
    return test;
}

class ReviewPanel : public ::testing::Test
{
protected:
    ReviewPanel()
    {
        // As in the application the service outlives every page, and its box with it: a request
        // still on its way when a test ends finishes into a live service.
        box = qm::KeyValueBox::open(rig.folder.path(), QStringLiteral("tests"));
        tests = std::make_shared<qm::TestService>(
            std::make_shared<qm::api::TestsApi>(rig.client->transport()), rig.client->transport(),
            [box = box]() -> qm::KeyValueBox& { return *box; });
        keptAlive().push_back(tests);
        loaded.set(closedClassTest());
    }
    static std::vector<std::shared_ptr<qm::TestService>>& keptAlive()
    {
        static std::vector<std::shared_ptr<qm::TestService>> services;
        return services;
    }
    ~ReviewPanel() override
    {
        // A read still on its way gets its answer while the page, the service and the client
        // live, not after the application is gone.
        if (panel)
            rig.screen.waitUntil([&] { return !panel->reviewBusy.peek() && !panel->reviewReadInFlight(); });
        if (panel) panel->onClose();
        host->shut();
        rig.screen.settle();
        // The service's writes end while the test that made them runs.
        qm::testing::settleBox(*box);
    }

    ReviewSessionPanel& make()
    {
        ReviewSessionPanel::Deps deps;
        deps.testId = kTest;
        deps.tests = tests;
        deps.panelTest = [this] { return loaded.value(); };
        deps.reviewSessionsOn = [this] { return switchOn; };
        deps.lifecycle = rig.lifecycle;
        deps.panelConfirm = [this](QString title, QString, QString) {
            asked.push_back(title);
            return qm::reviewtest::answerWith(confirmAnswer);
        };
        deps.copy = [this](QString text) {
            copied.push_back(text);
            return qm::testing::readyTask();
        };
        deps.clock = &rig.clock;
        panel = std::make_unique<ReviewSessionPanel>(*host, std::move(deps));
        return *panel;
    }

    // Loads and waits for the answer: a load ends by clearing the error or setting its own.
    bool load()
    {
        const QString pending = QStringLiteral("(waiting for the load)");
        panel->reviewError.set(pending);
        panel->loadReviewSessions();
        return rig.screen.waitUntil([&] { return panel->reviewError.peek() != pending; }) && settle();
    }
    bool settle()
    {
        rig.screen.settle();
        rig.screen.settle();
        return true;
    }
    // Lets what a call started run to its end: a read it sent has been answered (the service
    // records a request before answering it), so a count of reads is final.
    bool quiet()
    {
        settle();
        return rig.screen.waitUntil([&] { return !panel->reviewReadInFlight(); }) && settle();
    }
    std::size_t listed() { return rig.requestsTo("GET", kSessions); }
    void advance(std::chrono::seconds by)
    {
        rig.clock.advance(by);
        settle();
    }

    // A list answer of one session, live until `expiresIn` from the pages' clock (none: no expiry).
    FakeResponse sessionsAnswer(std::optional<std::chrono::seconds> expiresIn,
                                QString basis = QStringLiteral("FIRST"), QJsonArray devices = {})
    {
        QJsonObject session{{"sessionId", "s-1"}, {"basis", basis}, {"live", true}, {"devices", devices}};
        if (expiresIn)
            session.insert("expiresAt",
                           rig.clock.now().addSecs(expiresIn->count()).toString(Qt::ISODateWithMs));
        return FakeResponse::json(
            200, QJsonObject{{"items", QJsonArray{session}}, {"page", 0}, {"totalElements", 1}});
    }

    qm::reviewtest::ReviewScreenRig rig;
    std::shared_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::TestService> tests;
    std::shared_ptr<PanelHost> host = std::make_shared<PanelHost>();
    qm::Rx<std::optional<qm::api::TestDetail>> loaded{std::nullopt};
    bool switchOn = true;
    bool confirmAnswer = true;
    std::vector<QString> asked;
    std::vector<QString> copied;
    std::unique_ptr<ReviewSessionPanel> panel;
};

TEST_F(ReviewPanel, ItShowsOnlyForAClassTestThatIsOverForReview)
{
    struct Case
    {
        const char* name;
        std::function<void(qm::api::TestDetail&)> change;
        bool shows;
    };
    const std::vector<Case> cases{
        {"closed with answers revealed", [](auto&) {}, true},
        {"closed, answers hidden", [](auto& t) { t.revealAnswers = false; }, false},
        {"still open", [](auto& t) { t.availability = QStringLiteral("OPEN"); }, false},
        {"completed daily test, answers hidden",
         [](auto& t) {
             t.lifecycle = QStringLiteral("COMPLETED");
             t.revealAnswers = false;
             t.availability = QStringLiteral("OPEN");
         },
         true},
        {"closed daily test", [](auto& t) { t.lifecycle = QStringLiteral("CLOSED"); }, false},
        {"one paper per student", [](auto& t) { t.paperMode = QStringLiteral("PER_STUDENT"); }, false},
        {"an exam", [](auto& t) { t.kind = QStringLiteral("EXAM"); }, false},
        {"no kind", [](auto& t) { t.kind.reset(); }, true},
        {"a test for oneself", [](auto& t) { t.audience = qm::api::TestDetailAudienceEnum::SELF; }, false},
        {"no right to read papers", [](auto& t) { t.canReadPapers = false; }, false},
    };
    make();
    for (const Case& c : cases) {
        qm::api::TestDetail test = closedClassTest();
        c.change(test);
        loaded.set(test);
        EXPECT_EQ(panel->showReviewPanel(), c.shows) << c.name;
    }
    loaded.set(std::nullopt);
    EXPECT_FALSE(panel->showReviewPanel());
}

TEST_F(ReviewPanel, WithTheSwitchOffNothingIsAsked)
{
    switchOn = false;
    make();
    panel->loadReviewSessions();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(listed(), 0u);
    EXPECT_FALSE(panel->polling());
}

TEST_F(ReviewPanel, ThePollRunsOnlyWhileLiveVisibleAndOpen)
{
    make();
    rig.screen.service().failAlways("GET", kSessions, Failure::answer(sessionsAnswer(std::chrono::hours(1))));
    ASSERT_TRUE(load());
    ASSERT_TRUE(panel->liveReview().has_value());
    EXPECT_TRUE(panel->polling());

    advance(std::chrono::seconds(14));
    EXPECT_EQ(listed(), 1u);
    advance(std::chrono::seconds(1));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return listed() == 2; }));

    // In the background the ticks are skipped, and the poll goes on.
    rig.lifecycleSource->post(qm::AppLifecycleEvent::hide);
    advance(std::chrono::seconds(15));
    advance(std::chrono::seconds(15));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(listed(), 2u);
    EXPECT_TRUE(panel->polling());
    rig.lifecycleSource->post(qm::AppLifecycleEvent::resume);
    advance(std::chrono::seconds(15));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return listed() == 3; }));

    // While an action runs the tick is skipped too.
    panel->reviewBusy.set(true);
    advance(std::chrono::seconds(15));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(listed(), 3u);
    panel->reviewBusy.set(false);

    panel->onClose();
    EXPECT_FALSE(panel->polling());
    advance(std::chrono::seconds(60));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(listed(), 3u);
    // A load after the close starts nothing.
    panel->loadReviewSessions();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(listed(), 3u);
    EXPECT_FALSE(panel->polling());
}

TEST_F(ReviewPanel, ATickWhileTheLastReadIsOnItsWayAsksNothingMore)
{
    make();
    rig.screen.service().failAlways("GET", kSessions, Failure::answer(sessionsAnswer(std::chrono::hours(1))));
    ASSERT_TRUE(load());
    ASSERT_TRUE(panel->polling());
    qm::test::FakeGate read;
    rig.screen.service().failNext("GET", kSessions, Failure::held(read));
    advance(std::chrono::seconds(15));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return listed() == 2; }));
    ASSERT_TRUE(panel->reviewReadInFlight());
    advance(std::chrono::seconds(15));
    advance(std::chrono::seconds(15));
    EXPECT_EQ(listed(), 2u);
    EXPECT_TRUE(panel->polling());
    // Once it is answered the next tick reads again.
    read.open();
    ASSERT_TRUE(rig.screen.waitUntil([&] { return !panel->reviewReadInFlight(); }));
    advance(std::chrono::seconds(15));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return listed() == 3; }));
}

TEST_F(ReviewPanel, WithoutALiveSessionThereIsNoPoll)
{
    make();
    rig.screen.service().failAlways(
        "GET", kSessions,
        Failure::answer(FakeResponse::json(
            200, QJsonObject{{"items", QJsonArray{QJsonObject{{"sessionId", "old"}, {"live", false}}}}})));
    ASSERT_TRUE(load());
    EXPECT_FALSE(panel->liveReview().has_value());
    EXPECT_FALSE(panel->polling());
    advance(std::chrono::seconds(45));
    EXPECT_EQ(listed(), 1u);
}

TEST_F(ReviewPanel, ASessionPastItsExpiryIsNotLiveAndTheNextTickDropsItWithoutARequest)
{
    make();
    rig.screen.service().failAlways("GET", kSessions,
                                    Failure::answer(sessionsAnswer(std::chrono::seconds(20))));
    ASSERT_TRUE(load());
    ASSERT_TRUE(panel->liveReview().has_value());
    panel->keptReviewCode.set(qm::KeptReviewCode{QStringLiteral("ABCD1234"), {}, 3, 1});
    panel->reviewWarning.set(QStringLiteral("careful"));
    advance(std::chrono::seconds(15));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return listed() == 2; }));
    settle();
    advance(std::chrono::seconds(15)); // 30 s: past the expiry
    EXPECT_EQ(listed(), 2u);
    EXPECT_FALSE(panel->liveReview().has_value());
    EXPECT_FALSE(panel->keptReviewCode.peek().has_value());
    EXPECT_FALSE(panel->reviewWarning.peek().has_value());
    EXPECT_FALSE(panel->polling());
}

TEST_F(ReviewPanel, ALiveSessionWithoutExpiryStaysLiveAndHasNoUntilLine)
{
    make();
    rig.screen.service().failAlways("GET", kSessions, Failure::answer(sessionsAnswer(std::nullopt)));
    ASSERT_TRUE(load());
    EXPECT_TRUE(panel->liveReview().has_value());
    EXPECT_FALSE(panel->reviewUntilLine().has_value());
    advance(std::chrono::hours(5));
    EXPECT_TRUE(panel->liveReview().has_value());
}

TEST_F(ReviewPanel, ASessionOpenedHereShowsItsKeptCodeAndCopiesItInDisplayForm)
{
    make();
    ASSERT_TRUE(load()); // the demo's live session was opened on another device
    ASSERT_TRUE(panel->liveReview().has_value());
    EXPECT_FALSE(panel->reviewCode().has_value());

    panel->pickReviewBasis(QStringLiteral("LATEST"));
    panel->openReviewSession();
    ASSERT_TRUE(
        rig.screen.waitUntil([&] { return !panel->reviewBusy.peek() && panel->reviewCode().has_value(); }));
    const auto opened = rig.screen.service().requestsTo("POST", kSessions);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().json.object().value("basis").toString(), QStringLiteral("LATEST"));
    EXPECT_EQ(*panel->reviewCode(), QStringLiteral("R2VW-8HQ3"));
    EXPECT_EQ(panel->reviewSatLine(), QStringLiteral("24 sat · 3 didn't sit"));
    ASSERT_TRUE(panel->reviewWarning.peek().has_value()); // the demo warns about re-sits on LATEST
    EXPECT_TRUE(panel->polling());

    panel->copyReviewCode();
    ASSERT_TRUE(rig.screen.waitUntil([&] { return panel->reviewCodeCopied.peek(); }));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied.front(), QStringLiteral("R2VW-8HQ3"));

    // After a restart of the page the code is still kept on this device.
    auto again =
        std::make_unique<ReviewSessionPanel>(*host, ReviewSessionPanel::Deps{
                                                        .testId = kTest,
                                                        .tests = tests,
                                                        .panelTest = [this] { return loaded.value(); },
                                                        .reviewSessionsOn = [] { return true; },
                                                        .clock = &rig.clock,
                                                    });
    again->loadReviewSessions();
    ASSERT_TRUE(rig.screen.waitUntil([&] { return again->reviewCode().has_value(); }));
    EXPECT_EQ(*again->reviewCode(), QStringLiteral("R2VW-8HQ3"));
    EXPECT_FALSE(again->reviewCodeCopied.peek());
    again->onClose();
}

TEST_F(ReviewPanel, TheDisplayFormOfAKeptCode)
{
    struct Case
    {
        QString stored, shown;
    };
    for (const Case& c : std::vector<Case>{{QStringLiteral("k7qm4txp"), QStringLiteral("K7QM-4TXP")},
                                            {QStringLiteral("k7qm-4txp"), QStringLiteral("K7QM-4TXP")},
                                             {QStringLiteral(" K7 QM 4T XP "), QStringLiteral("K7QM-4TXP")},
                                              {QStringLiteral("abc123"), QStringLiteral("abc123")},
                                               {QStringLiteral("ABCDEFGHJ"), QStringLiteral("ABCDEFGHJ")}})
        EXPECT_EQ(ReviewSessionPanel::displayCode(c.stored), c.shown) << c.stored.toStdString();
}

TEST_F(ReviewPanel, NewCodeUsesTheLiveSessionsBasisAndACancelledQuestionSendsNothing)
{
    make();
    rig.screen.service().failNext(
        "GET", kSessions, Failure::answer(sessionsAnswer(std::chrono::hours(1), QStringLiteral("BEST"))));
    ASSERT_TRUE(load());
    EXPECT_EQ(panel->reviewBasis.peek(), QStringLiteral("FIRST"));

    confirmAnswer = false;
    panel->newReviewCode();
    panel->endReviewSession();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(rig.requestsTo("POST", kSessions), 0u);
    EXPECT_EQ(rig.requestsTo("DELETE", kEnd), 0u);
    EXPECT_FALSE(panel->reviewBusy.peek());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], ReviewSessionPanel::newCodeTitle);
    EXPECT_EQ(asked[1], ReviewSessionPanel::endTitle);

    confirmAnswer = true;
    rig.screen.service().failNext(
        "GET", kSessions, Failure::answer(sessionsAnswer(std::chrono::hours(1), QStringLiteral("BEST"))));
    panel->newReviewCode();
    ASSERT_TRUE(rig.screen.waitUntil([&] { return rig.requestsTo("POST", kSessions) == 1; }));
    EXPECT_EQ(
        rig.screen.service().requestsTo("POST", kSessions).front().json.object().value("basis").toString(),
        QStringLiteral("BEST"));
    EXPECT_EQ(rig.requestsTo("DELETE", kEnd), 0u); // the server retires the old code
    EXPECT_TRUE(rig.screen.waitUntil([&] { return !panel->reviewBusy.peek(); }));
}

TEST_F(ReviewPanel, EndingSendsTheLiveSessionAndAFailedEndKeepsItLive)
{
    make();
    ASSERT_TRUE(load());
    rig.screen.service().failNext("DELETE", kEnd, Failure::status(500, "BOOM", "Could not end it."));
    panel->endReviewSession();
    ASSERT_TRUE(rig.screen.waitUntil(
        [&] { return panel->reviewError.peek().has_value() && !panel->reviewBusy.peek(); }));
    EXPECT_EQ(*panel->reviewError.peek(), QStringLiteral("Could not end it."));
    EXPECT_TRUE(panel->liveReview().has_value());

    panel->endReviewSession();
    ASSERT_TRUE(rig.screen.waitUntil([&] { return !panel->liveReview() && !panel->reviewBusy.peek(); }));
    const auto ended = rig.screen.service().requestsTo("DELETE", kEnd);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended.back().path, "/api/v1/review-sessions/demo-review-1");
    EXPECT_FALSE(panel->reviewError.peek().has_value());
    EXPECT_FALSE(panel->polling());
}

TEST_F(ReviewPanel, ARefusedFirstLoadEmptiesTheListAndALaterSuccessClearsTheError)
{
    make();
    rig.screen.service().failNext("GET", kSessions, Failure::status(404, "TEST_NOT_FOUND", "No such test."));
    ASSERT_TRUE(load());
    EXPECT_TRUE(panel->reviewSessions.peek().empty());
    EXPECT_EQ(panel->reviewError.peek(), QStringLiteral("No such test."));
    ASSERT_TRUE(load());
    EXPECT_FALSE(panel->reviewError.peek().has_value());
    EXPECT_FALSE(panel->reviewSessions.peek().empty());

    // Any other failure keeps the list shown.
    rig.screen.service().failNext("GET", kSessions, Failure::status(500, "BOOM", "Later."));
    ASSERT_TRUE(load());
    EXPECT_FALSE(panel->reviewSessions.peek().empty());
    EXPECT_EQ(panel->reviewError.peek(), QStringLiteral("Later."));
}

TEST_F(ReviewPanel, TheScreensJoinedInJoinOrderWithWhenLastSeen)
{
    make();
    const QDateTime now = rig.clock.now();
    QJsonArray devices{
        QJsonObject{{"joinedAt", now.addSecs(-120).toString(Qt::ISODate)}},
        QJsonObject{{"lastSeenAt", now.addSecs(-10).toString(Qt::ISODate)}},
        QJsonObject{{"joinedAt", now.addSecs(-600).toString(Qt::ISODate)},
                    {"lastSeenAt", now.addSecs(-30).toString(Qt::ISODate)}},
    };
    rig.screen.service().failNext(
        "GET", kSessions,
        Failure::answer(sessionsAnswer(std::chrono::hours(1), QStringLiteral("LATEST"), devices)));
    ASSERT_TRUE(load());
    const QStringList lines = panel->reviewDeviceLines();
    ASSERT_EQ(lines.size(), 3);
    const auto clock = [](const QDateTime& at) { return qm::TimeLabels::clock(at.toLocalTime()); };
    EXPECT_EQ(lines[0], QStringLiteral("Screen 1 joined"));
    EXPECT_EQ(lines[1], QStringLiteral("Screen 2 joined ") + clock(now.addSecs(-600)));
    EXPECT_EQ(lines[2], QStringLiteral("Screen 3 joined ") + clock(now.addSecs(-120)));
    const auto seen = panel->reviewSeenLines();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], QStringLiteral("seen ") + clock(now.addSecs(-10)));
    EXPECT_EQ(seen[1], QStringLiteral("seen ") + clock(now.addSecs(-30)));
    EXPECT_FALSE(seen[2].has_value());
    ASSERT_TRUE(panel->reviewUntilLine().has_value());
    EXPECT_TRUE(panel->reviewUntilLine()->startsWith(QStringLiteral("Until ")));
    EXPECT_TRUE(panel->reviewUntilLine()->endsWith(QStringLiteral(" · Latest attempts")));
}

TEST_F(ReviewPanel, TheSatLineAndTheBasisNote)
{
    make();
    EXPECT_FALSE(panel->reviewSatLine().has_value());
    panel->keptReviewCode.set(qm::KeptReviewCode{QStringLiteral("ABCD1234"), {}, std::nullopt, std::nullopt});
    EXPECT_FALSE(panel->reviewSatLine().has_value());
    panel->keptReviewCode.set(qm::KeptReviewCode{QStringLiteral("ABCD1234"), {}, 21, std::nullopt});
    EXPECT_EQ(panel->reviewSatLine(), QStringLiteral("21 sat · 0 didn't sit"));
    struct Case
    {
        QString basis, note;
    };
    for (const Case& c :
         std::vector<Case>{{QStringLiteral("FIRST"),
             QStringLiteral("Each student's first try shows what the class understood before the answers were out.")},
                            {QStringLiteral("BEST"), QStringLiteral("Each student's best try.")},
                             {QStringLiteral("LATEST"),
                                 QStringLiteral("Each student's most recent try, re-tests included.")}}) {
        panel->pickReviewBasis(c.basis);
        EXPECT_EQ(panel->reviewBasisNote(), c.note);
    }
}

TEST(ReviewZoneSuffix, WordsTheOffsetFromGmt)
{
    struct Case
    {
        int offset;
        QString suffix;
    };
    for (const Case& c :
         std::vector<Case>{{3600, QString()},
                           {0, QStringLiteral(" (GMT)")},
                            {5 * 3600 + 30 * 60, QStringLiteral(" (GMT+5:30)")},
                             {-3 * 3600, QStringLiteral(" (GMT-3)")}, {2 * 3600, QStringLiteral(" (GMT+2)")}})
        EXPECT_EQ(ReviewSessionPanel::zoneSuffixFor(c.offset), c.suffix) << c.offset;
}

// The card on a page of its own, as the test page places it.
class ReviewCardScreen : public ReviewPanel
{
protected:
    void openCard()
    {
        make();
        ReviewSessionPanel* p = panel.get();
        std::vector<qm::RouteEntry> entries = rig.routes();
        entries.push_back({QStringLiteral("/card"), nullptr,
                                          [p](const qm::RouteContext&) -> QWidget* {
                                              auto* page = new QWidget;
                                              page->setObjectName(QStringLiteral("card-page"));
                                              page->setAutoFillBackground(true);
                                              auto* inner = new QWidget;
                                              auto* column = new QVBoxLayout(inner);
                                              column->setContentsMargins(16, 16, 16, 16);
                                              column->addWidget(new qm::ReviewSessionCard(*p));
                                              column->addStretch(1);
                                              auto* scroll = new QScrollArea;
                                              scroll->setWidgetResizable(true);
                                              scroll->setFrameShape(QFrame::NoFrame);
                                              scroll->setWidget(inner);
                                              auto* outer = new QVBoxLayout(page);
                                              outer->setContentsMargins(0, 0, 0, 0);
                                              outer->addWidget(scroll);
                                              return page;
                                          },
                                          {}});
        rig.screen.setRoutes(entries);
        ASSERT_TRUE(rig.screen.open(QStringLiteral("/card")));
    }
};

TEST_F(ReviewCardScreen, TheOpeningStateOffersWhoseAttemptsAndOpensWithTheChoice)
{
    openCard();
    rig.screen.service().failAlways(
        "GET", kSessions, Failure::answer(FakeResponse::json(200, QJsonObject{{"items", QJsonArray{}}})));
    ASSERT_TRUE(load());
    ASSERT_TRUE(rig.screen.waitFor("review-open"));
    EXPECT_FALSE(rig.screen.find(QStringLiteral("review-live-chip")));
    rig.screen.shotSet(QStringLiteral("review/card-opening"));
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-basis-BEST")));
    rig.screen.settle();
    EXPECT_EQ(panel->reviewBasis.peek(), QStringLiteral("BEST"));
    EXPECT_EQ(rig.screen.text(QStringLiteral("review-basis-note")),
                              QStringLiteral("Each student's best try."));
    rig.screen.service().clearFailures();
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-open")));
    ASSERT_TRUE(rig.screen.waitFor("review-code"));
    EXPECT_EQ(
        rig.screen.service().requestsTo("POST", kSessions).front().json.object().value("basis").toString(),
        QStringLiteral("BEST"));
    EXPECT_TRUE(rig.screen.find(QStringLiteral("review-live-chip")));
}

TEST_F(ReviewCardScreen, TheLiveStateShowsTheCodeTheScreensAndTheWarning)
{
    openCard();
    ASSERT_TRUE(load());
    ASSERT_TRUE(rig.screen.waitFor("review-no-code"));
    EXPECT_EQ(rig.screen.text(QStringLiteral("review-no-code")), qm::ReviewSessionCard::noCodeHere);
    EXPECT_TRUE(rig.screen.find(QStringLiteral("review-device-1")));
    rig.screen.shotSet(QStringLiteral("review/card-live-elsewhere"));

    rig.screen.service().failNext("POST", kSessions,
                                  Failure::answer(FakeResponse::json(
                                      201, QJsonObject{{"sessionId", "demo-review-1"},
                                                       {"code", "r2vw8hq3"},
                                                       {"basis", "FIRST"},
                                                       {"satCount", 24},
                                                       {"absentCount", 3},
                                                       {"warning", "Two students are still re-sitting."}})));
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-new-code")));
    ASSERT_TRUE(rig.screen.waitFor("review-code"));
    ASSERT_TRUE(rig.screen.waitFor("review-warning"));
    EXPECT_EQ(rig.screen.text(QStringLiteral("review-code")), QStringLiteral("R2VW-8HQ3"));
    EXPECT_TRUE(rig.screen.find(QStringLiteral("review-device-1")));
    EXPECT_FALSE(rig.screen.find(QStringLiteral("review-no-screens")));
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-copy")));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return panel->reviewCodeCopied.peek(); }));
    rig.screen.shotSet(QStringLiteral("review/card-live"));

    rig.screen.service().failNext("DELETE", kEnd,
                                  Failure::status(500, "BOOM", "The review could not be ended."));
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-end")));
    ASSERT_TRUE(rig.screen.waitFor("review-card-error"));
    rig.screen.shot(QStringLiteral("review/card-error-light-1280x720"));
}

} // namespace
