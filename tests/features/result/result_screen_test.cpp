// The result page through the screen harness against the fake service's demo: the re-marked
// result with its sections, passage, remark and disputes; the rounding, the held review and the
// failed load; the dispute, flag, share and ask-in-chat sheets; a Flash result's "Another one".
// Shots go to shots/result/.
#include "result_test_support.h"

#include "app/core/markdown/passage_fold.h"
#include "app/core/navigation/routes.h"
#include "app/core/widgets/share_dialog.h"
#include "app/features/result/bindings/test_result_binding.h"
#include "app/features/result/views/test_result_view.h"
#include "overlay_settle.h"
#include "screen_harness.h"

#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_button.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_label.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace qm::resulttest {
namespace {

using test::Failure;

const QString kPattern = QStringLiteral("/home/test/:testId/attempt/:attemptId/result");

// The switches and the chat the page is opened with.
struct PageSetup
{
    bool chatShareQuestion = false;
    bool disputeOptionRuling = false;
    bool tutorFirst = false;
    bool mascot = false;
    bool withChat = false;
    bool topicStates = false;
    // The desktop's share dialog (in the window) behind the share, over these hooks.
    std::optional<qm::DesktopShareBackend::Hooks> desktopShare = std::nullopt;
};

class ResultScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(QDir(test::ScreenHarness::shotsDir()).filePath(QStringLiteral("result")));
        bench.registerIn(screen.registry());
        bench.chatTargets = qm::api::ShareTargetsDto{};
        bench.chatTargets->vaskName = QStringLiteral("Biology SS2");
        bench.chatTargets->testTitle = QStringLiteral("Photosynthesis check");
        qm::api::ShareTargetDto vask;
        vask.kind = qm::api::ShareTargetDtoKindEnum::VASK;
        vask.spaceId = QStringLiteral("demo-vask-1");
        vask.title = QStringLiteral("Biology SS2");
        qm::api::ShareTargetDto direct;
        direct.kind = qm::api::ShareTargetDtoKindEnum::DIRECT;
        direct.channelId = QStringLiteral("demo-direct-tobi");
        direct.title = QStringLiteral("Tobi Adeyemi");
        bench.chatTargets->targets = std::vector<qm::api::ShareTargetDto>{vask, direct};
        routes(PageSetup{});
    }
    // A sheet still open (the ask-in-chat sheet) ends while its page and controller still live.
    void TearDown() override { test::closeOverlays(screen); }

    void routes(PageSetup setup)
    {
        ResultBench* rig = &bench;
        RouteEntry entry;
        entry.pattern = kPattern;
        entry.binding = makeBinding([setup, rig](const RouteContext& route) {
            route.services().lazyPut<TestResultController>(
                [route, setup, rig] {
                    auto deps = TestResultController::Deps::fromRoute(route, setup.mascot);
                    deps.chatShareQuestion = setup.chatShareQuestion;
                    deps.disputeOptionRuling = setup.disputeOptionRuling;
                    deps.tutorFirstDisputes = setup.tutorFirst;
                    deps.flashTopicStates = setup.topicStates;
                    if (setup.withChat) deps.chat = rig->recordingChat();
                    if (setup.desktopShare)
                        deps.share = std::make_shared<qm::ShareService>(
                            std::make_shared<qm::DesktopShareBackend>(*setup.desktopShare));
                    return std::make_shared<TestResultController>(std::move(deps));
                },
                TestResultBinding::tagOf(route));
        });
        entry.view = [](const RouteContext& route) -> QWidget* { return new TestResultView(route); };
        RouteEntry elsewhere;
        elsewhere.view = [](const RouteContext&) -> QWidget* {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("elsewhere"));
            return page;
        };
        screen.setRoutes({entry}, elsewhere);
    }

    bool openResult(const QString& testId, const QString& attemptId)
    {
        return screen.open(Routes::testResultPath(testId, attemptId)) && screen.waitUntil([&] {
            return screen.find<QWidget>("result-page") || screen.find<QWidget>("result-error");
        });
    }

    QList<QMButton*> disputeButtons()
    {
        return screen.page()->findChildren<QMButton*>(QStringLiteral("result-dispute"));
    }

    QString notice() { return screen.navigator().overlays()->currentNoticeText(); }

    test::ScreenHarness screen;
    ResultBench bench{&screen.service()};
};

TEST_F(ResultScreenTest, ShowsTheReMarkedResultWithItsSectionsPassageAndDisputes)
{
    routes(PageSetup{.chatShareQuestion = true, .withChat = true});
    ASSERT_TRUE(openResult("demo-test-2", "demo-attempt-2"));
    EXPECT_EQ(screen.text("result-percent"), "75%");
    EXPECT_EQ(screen.text("result-graded"), "of 4 graded questions");
    auto* awaiting = screen.find<QWidget>("result-awaiting");
    ASSERT_TRUE(awaiting);
    EXPECT_EQ(awaiting->accessibleName(), "1 question awaiting grading");
    EXPECT_TRUE(screen.text("result-rescored").startsWith("Was 2/4 (50%) · re-marked "));
    EXPECT_EQ(screen.text("result-submitted-by"), "Time was up, so the answers saved were handed in.");
    EXPECT_EQ(screen.text("result-section-points-0"), "1/2");
    EXPECT_TRUE(screen.find<QWidget>("result-passage"));
    EXPECT_TRUE(screen.text("result-answer-remark-text")
                    .contains("A tutor found the answer was A, not B, and an expert agreed."));
    EXPECT_EQ(screen.page()->findChildren<QWidget*>(QStringLiteral("result-question-number")).size(), 5);
    EXPECT_EQ(screen.page()->findChildren<QWidget*>(QStringLiteral("result-ask")).size(), 5);
    // The disputes arrive after the page: two questions are in dispute (a classmate's on the first,
    // the student's own on the second). Her dispute on the gap was upheld and is settled, so the gap
    // may be disputed again.
    ASSERT_TRUE(screen.waitUntil([&] {
        int open = 0;
        for (auto* b : disputeButtons())
            open += b->text() == "In Dispute";
        return open == 2;
    }));
    EXPECT_EQ(disputeButtons()[0]->text(), "In Dispute");
    EXPECT_EQ(disputeButtons()[1]->text(), "In Dispute");
    EXPECT_EQ(disputeButtons()[3]->text(), "Dispute");
    EXPECT_EQ(screen.page()->findChildren<QWidget*>(QStringLiteral("result-vet-badge")).size(),
                                                    4); // one unvetted
    auto* back = screen.find<QAbstractButton>("result-back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toolTip(), "Back to My Tests");
    screen.shotSet("result/result");

    // Further down: the passage, opened, and the re-marked answer under it.
    auto* passage = screen.find<PassageFold>("result-passage");
    ASSERT_TRUE(passage);
    passage->setOpen(true);
    auto* scroll = screen.find<QScrollArea>("result-scroll");
    ASSERT_TRUE(scroll);
    screen.settle();
    scroll->verticalScrollBar()->setValue(passage->mapTo(scroll->widget(), QPoint(0, 0)).y() - 40);
    screen.shotSet("result/result-answers");
}

TEST_F(ResultScreenTest, ATopicTestShowsItsOutcomeAndLeadsBackToTheTopics)
{
    TopicTestOrigin origin;
    origin.spaceId = QStringLiteral("space-phy-ss2");
    origin.courseId = QStringLiteral("course-mech");
    origin.topicId = QStringLiteral("topic-forces");
    origin.topicName = QStringLiteral("Forces and Newton's laws");
    origin.subjectName = QStringLiteral("Physics");
    complete(bench.flash->rememberTopicTest(QStringLiteral("test-tt-forces"), origin));
    routes(PageSetup{.topicStates = true});
    // Nobody has sat the test yet: the sitting the student starts has its result once she hands it in.
    const QString sitting = QStringLiteral("attempt-tt-forces");
    ASSERT_TRUE(openResult("test-tt-forces", sitting));
    EXPECT_TRUE(screen.find<QWidget>("result-error"));
    complete(bench.attempts->getAttempt(sitting));
    complete(bench.attempts->submitAttempt(sitting));
    ASSERT_TRUE(openResult("test-tt-forces", sitting));
    ASSERT_TRUE(screen.waitFor<QWidget>("result-topic-outcome"));
    EXPECT_EQ(screen.text("result-percent"), "60%");
    EXPECT_EQ(screen.find<QAbstractButton>("result-back-to-topics")->text(), "Back to Physics topics");
    EXPECT_EQ(screen.find<QAbstractButton>("result-back")->toolTip(), "Back to topics");
    EXPECT_TRUE(screen.find<QWidget>("result-missed-line"));
    screen.shotSet("result/topic-test");
}

TEST_F(ResultScreenTest, TheScoreRoundsHalvesUpAndAClosedReviewShowsTheLockCard)
{
    screen.service().json("GET", "/api/v1/attempts/a-half/result", 200,
                          R"({"attemptId":"a-half","percentage":72.5,"gradedCount":40,"pointsAwarded":29,)"
                          R"("reviewAvailable":false,"answers":[]})");
    ASSERT_TRUE(openResult("t", "a-half"));
    EXPECT_EQ(screen.text("result-percent"), "73%");
    EXPECT_EQ(screen.text("result-review-held-text"),
              "Your answers and the marking open when your tutor closes this test.");
    EXPECT_FALSE(screen.find<QWidget>("result-answers-heading"));

    screen.service().json("GET", "/api/v1/attempts/a-none/result", 200,
                          R"({"attemptId":"a-none","unscoredCount":2,"answers":[]})");
    ASSERT_TRUE(openResult("t", "a-none"));
    EXPECT_EQ(screen.text("result-percent"), "—");
    EXPECT_EQ(screen.text("result-graded"), "Nothing auto-gradable yet");
    EXPECT_EQ(screen.find<QWidget>("result-awaiting")->accessibleName(), "2 questions awaiting grading");
}

TEST_F(ResultScreenTest, AFailedLoadOffersRetry)
{
    screen.service().failNext("GET", "/api/v1/attempts/demo-attempt-2/result",
                              Failure::status(503, "UNAVAILABLE", "Results are resting."));
    ASSERT_TRUE(openResult("demo-test-2", "demo-attempt-2"));
    ASSERT_TRUE(screen.waitFor<QWidget>("result-error"));
    EXPECT_TRUE(screen.click("result-retry"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("result-percent") == "75%"; }));
}

TEST_F(ResultScreenTest, DisputingAQuestionSendsTheFlagAndTheButtonTurnsAmber)
{
    routes(PageSetup{.disputeOptionRuling = true});
    ASSERT_TRUE(openResult("demo-test-2", "demo-attempt-2"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return disputeButtons().size() == 5 && disputeButtons()[0]->text() == "In Dispute"; }));
    // The theory question on the third tile is disputed by nobody.
    auto* third = disputeButtons()[2];
    ASSERT_EQ(third->text(), "Dispute");
    third->click();
    ASSERT_TRUE(screen.waitFor<QWidget>("flag-sheet"));
    auto* reason = screen.find<qm::QMDropdown>("flag-reason");
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->current(), "INCORRECT_ANSWER");
    EXPECT_FALSE(screen.find<QWidget>("flag-sheet-pick-none")); // a written answer has no options to propose
    screen.shotSet("result/flag-sheet");
    reason->setCurrent("TYPO");
    reason->onChosen("TYPO");
    screen.type("flag-note", QStringLiteral("  Intensity is misspelt in my copy.  "));
    screen.click("flag-submit");
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find<QWidget>("flag-sheet"); }));
    const auto posted = screen.service().requestsTo("POST", "/api/v1/questions/demo-test-2-q3/flags");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].json.object().value("reasonCode").toString(), "TYPO");
    EXPECT_EQ(posted[0].json.object().value("comment").toString(), "Intensity is misspelt in my copy.");
    EXPECT_TRUE(screen.waitUntil([&] { return disputeButtons()[2]->text() == "In Dispute"; }));
    EXPECT_EQ(notice(), "Flag submitted. Thanks for the feedback.");
}

TEST_F(ResultScreenTest, TheFlagSheetOffersTheOptionsWithTheRulingSwitch)
{
    routes(PageSetup{.disputeOptionRuling = true});
    screen.service().json("GET", "/api/v1/questions/demo-test-2-q4/flags", 200,
                          R"({"items":[],"page":0,"totalElements":0,"totalPages":0})");
    ASSERT_TRUE(openResult("demo-test-2", "demo-attempt-2"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return disputeButtons().size() == 5 && disputeButtons()[0]->text() == "In Dispute"; }));
    disputeButtons()[3]->click();
    ASSERT_TRUE(screen.waitFor<QWidget>("flag-sheet"));
    EXPECT_EQ(screen.text("flag-chosen"), "You chose A in this test.");
    ASSERT_TRUE(screen.click("flag-sheet-pick-B"));
    EXPECT_EQ(screen.find<QMButton>("flag-submit")->label(), "Send dispute");
    screen.click("flag-submit");
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find<QWidget>("flag-sheet"); }));
    const auto posted = screen.service().requestsTo("POST", "/api/v1/questions/demo-test-2-q4/flags");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].json.object().value("proposedOptionId").toString(), "demo-test-2-q4-b");
    EXPECT_EQ(notice(), "Dispute sent. You will hear how it is settled.");
}

TEST_F(ResultScreenTest, TheDisputeSheetExplainsAndVotes)
{
    routes(PageSetup{.tutorFirst = true});
    ASSERT_TRUE(openResult("demo-test-2", "demo-attempt-2"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return disputeButtons().size() == 5 && disputeButtons()[0]->text() == "In Dispute"; }));
    disputeButtons()[0]->click();
    ASSERT_TRUE(screen.waitFor<QWidget>("dispute-sheet"));
    EXPECT_TRUE(screen.text("dispute-explanation").startsWith("A classmate disputes this question."));
    screen.shotSet("result/dispute-sheet");
    ASSERT_TRUE(screen.click("dispute-agree-0"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find<QWidget>("dispute-sheet"); }));
    EXPECT_EQ(screen.service()
                  .requestsTo("POST", "/api/v1/questions/demo-test-2-q1/flags/demo-classmate-dispute-1/votes")
                  .size(),
              1u);
}

TEST_F(ResultScreenTest, SharingTheCardCarriesTheInviteWhenTheGroupApproves)
{
    ASSERT_TRUE(openResult("demo-test-2", "demo-attempt-2"));
    ASSERT_TRUE(screen.click("result-share-button"));
    ASSERT_TRUE(screen.waitFor<qm::QMSwitchRow>("result-share-invite"));
    auto* toggle = screen.find<qm::QMSwitchRow>("result-share-invite");
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->titleLabel()->text(), "Include an invite to Biology revision circle");
    EXPECT_EQ(screen.text("result-share-invite-subtitle"),
              "They can ask to join Biology revision circle; you still approve.");
    EXPECT_EQ(screen.text("result-share-preview"),
              "I scored 75% (3 of 4 correct) on Quillmere 🎯\nMake your own tests from any material. "
              "https://quillmere.test/app");
    screen.shotSet("result/share-sheet");
    screen.click("result-share");
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find<QWidget>("result-share-sheet"); }));
    ASSERT_EQ(bench.share->images.size(), 1u);
    EXPECT_TRUE(bench.share->images[0].startsWith("I scored 75% (3 of 4 correct) on Quillmere 🎯\nJoin "
                                                  "Biology revision circle: https://quillmere.test/join/"));

    // Copying instead puts the plain text on the clipboard.
    ASSERT_TRUE(screen.click("result-share-button"));
    ASSERT_TRUE(screen.waitFor<QWidget>("result-share-copy"));
    screen.click("result-share-copy");
    ASSERT_TRUE(screen.waitUntil([&] { return !bench.clipboard->copied.isEmpty(); }));
    EXPECT_TRUE(bench.clipboard->copied.endsWith(
        "Make your own tests from any material. https://quillmere.test/app"));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/attempts/demo-attempt-2/share-context").size(), 1u);
}

QCoro::Task<> resultRecordCopy(std::shared_ptr<QStringList> copied, QString text)
{
    copied->append(text);
    co_return;
}

// The desktop's share dialog takes the place of the share sheet once the card is captured: one
// dialog in the window, whose choice is done and told; Cancel leaves the result page as it was.
TEST_F(ResultScreenTest, TheDesktopShareDialogTakesThePlaceOfTheShareSheet)
{
    auto copied = std::make_shared<QStringList>();
    auto told = std::make_shared<QStringList>();
    qm::DesktopShareBackend::Hooks hooks;
    hooks.copy = [copied](QString text) { return resultRecordCopy(copied, std::move(text)); };
    hooks.tell = [told](const QString& message, bool) { told->append(message); };
    routes(PageSetup{.desktopShare = hooks});
    ASSERT_TRUE(openResult("demo-test-2", "demo-attempt-2"));
    qm::OverlayLayer* overlays = qm::OverlayLayer::current();
    ASSERT_NE(overlays, nullptr);

    for (const char* choice : {"share-cancel", "share-copy-text"}) {
        SCOPED_TRACE(choice);
        ASSERT_TRUE(screen.click("result-share-button"));
        ASSERT_TRUE(screen.waitFor<QWidget>("result-share"));
        screen.click("result-share");
        ASSERT_TRUE(screen.waitFor<QWidget>("share-dialog"));
        ASSERT_TRUE(screen.waitUntil([&] { return !screen.find<QWidget>("result-share-sheet"); }));
        EXPECT_EQ(overlays->openOverlayCount(), 1) << "the share dialog alone";
        if (std::string_view(choice) == "share-cancel") screen.shotSet("result/share-dialog");
        screen.click(choice);
        ASSERT_TRUE(screen.waitUntil([&] { return overlays->openOverlayCount() == 0; }));
    }
    ASSERT_EQ(copied->size(), 1);
    EXPECT_TRUE(copied->front().startsWith("I scored 75% (3 of 4 correct) on Quillmere"));
    EXPECT_EQ(*told, QStringList{qm::DesktopShareBackend::copiedMessage}) << "Cancel tells nothing";
    EXPECT_NE(screen.find<QWidget>("result-share-button"), nullptr) << "still on the result page";
}

TEST_F(ResultScreenTest, AskingInChatSendsToTheChosenConversation)
{
    routes(PageSetup{.chatShareQuestion = true, .withChat = true});
    ASSERT_TRUE(openResult("demo-test-2", "demo-attempt-2"));
    auto asks = screen.page()->findChildren<QMButton*>(QStringLiteral("result-ask"));
    ASSERT_EQ(asks.size(), 5);
    asks[0]->click();
    ASSERT_TRUE(screen.waitFor<QWidget>("result-ask-content"));
    EXPECT_TRUE(screen.find<qm::QMCheckRow>("result-ask-target-0")->isChecked());
    screen.shotSet("result/ask-sheet");
    screen.find<qm::QMCheckRow>("result-ask-target-1")->click();
    EXPECT_FALSE(screen.find<qm::QMCheckRow>("result-ask-target-0")->isChecked()); // one at a time
    screen.type("result-ask-note", QStringLiteral("Help me with this one"));
    screen.click("result-ask-send");
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find<QWidget>("result-ask-sheet"); }));
    ASSERT_EQ(bench.sent.size(), 1u);
    EXPECT_EQ(bench.sent[0].channelId, "demo-direct-tobi");
    EXPECT_EQ(bench.sent[0].spaceId, std::nullopt);
    EXPECT_EQ(bench.sent[0].note, "Help me with this one");

    // Nowhere to send it: the line, no note, "Send" disabled.
    bench.chatTargets->targets = std::vector<qm::api::ShareTargetDto>{};
    asks = screen.page()->findChildren<QMButton*>(QStringLiteral("result-ask"));
    asks[1]->click();
    ASSERT_TRUE(screen.waitFor<QWidget>("result-ask-nowhere"));
    EXPECT_FALSE(screen.find<QWidget>("result-ask-note"));
    EXPECT_FALSE(screen.find<QWidget>("result-ask-send")->isEnabled());
}

TEST_F(ResultScreenTest, AFlashResultStartsOneMoreSessionOnAPressOrTwo)
{
    routes(PageSetup{.mascot = true});
    ASSERT_TRUE(openResult("flash-test-1", "flash-attempt-1"));
    ASSERT_TRUE(screen.waitFor<QWidget>("flash-another"));
    EXPECT_EQ(screen.find<QAbstractButton>("result-back")->toolTip(), "Back to Flash questions");
    EXPECT_TRUE(screen.waitFor<QWidget>("result-vasker-figure"));
    screen.shotSet("result/flash-result");
    qm::test::FakeGate started;
    screen.service().failAlways("POST", "/api/v1/flash/sessions", Failure::held(started));
    screen.service().clearRequests();
    auto* another = screen.find<QAbstractButton>("flash-another");
    another->click();
    another->click();
    started.open();
    ASSERT_TRUE(screen.waitFor<QWidget>("elsewhere")); // replaced by the player of the new session
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/flash/sessions").size(), 1u);
}

} // namespace
} // namespace qm::resulttest
