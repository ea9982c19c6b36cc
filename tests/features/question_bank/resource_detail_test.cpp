// A material's detail screen over the demo: the suggested count, the bank's phases (a ready
// bank, one building for three polls, a wait for approval, the poll's 20-minute end), one
// generation request per press, the parse summary, the newest estimate kept, and discarding.
#include "app/features/question_bank/controllers/bank_status_controller.h"
#include "app/features/question_bank/controllers/parse_summary_controller.h"
#include "app/features/question_bank/controllers/resource_detail_controller.h"
#include "app/features/question_bank/question_count_proposal.h"
#include "app/features/question_bank/widgets/resource_edit_sheet.h"
#include "question_bank_rig.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"

#include <QAbstractSlider>
#include <QLineEdit>

namespace qm::test {

class QuestionBankResource : public QuestionBankScreens
{
protected:
    template <class C>
    C* controller(const QString& id)
    {
        return screen.registry().find<C>(id).get();
    }
    bool openResource(const QString& id)
    {
        return screen.open(QStringLiteral("/home/resource/") + id) && screen.waitFor("bank-card");
    }
};

TEST_F(QuestionBankResource, TheSuggestedCountFollowsTheMaterialsSize)
{
    struct Row
    {
        std::optional<qint64> tokens;
        qint64 count;
    };
    for (const Row& row :
         std::vector<Row>{{std::nullopt, 10}, {0, 10}, {500, 5}, {1100, 6}, {6000, 30}, {10000, 30}})
        EXPECT_EQ(proposeQuestionCount(row.tokens), row.count) << row.tokens.value_or(-1);
    EXPECT_EQ(ParseSummaryController::indentOf(3), 24);
    EXPECT_EQ(ParseSummaryController::indentOf(1), 0);
    EXPECT_EQ(ParseSummaryController::indentOf(std::nullopt), 0);
    EXPECT_EQ(ParseSummaryController::indentOf(12), 72);
}

TEST_F(QuestionBankResource, AReadyBankShowsItsCountAndCanBeDiscarded)
{
    ASSERT_TRUE(openResource(QStringLiteral("res-newton-notes")));
    ASSERT_TRUE(screen.waitFor("bank-phase-ready"));
    EXPECT_EQ(screen.text("bank-phase-ready"), QStringLiteral("Generated — 5 questions"));
    EXPECT_FALSE(screen.find("bank-discard")); // may not manage the bank
    ASSERT_TRUE(screen.waitFor("parse-summary-card"));
    EXPECT_EQ(screen.text("resource-vetting-line"), QStringLiteral("1 of 5 vetted · 20%"));
    auto* detail = controller<ResourceDetailController>(QStringLiteral("res-newton-notes"));
    detail->mayManageBank.set(true);
    ASSERT_TRUE(screen.waitFor("bank-discard"));
    bankShots("resource-ready");
    ASSERT_TRUE(screen.click("bank-discard"));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitFor("bank-phase-idle"));
    EXPECT_EQ(screen.service().requestsTo("DELETE", "/api/v1/question-banks/:bankId").size(), 1u);
    EXPECT_EQ(noticeText(), QStringLiteral("Questions discarded."));
    bankShots("resource-idle");
}

TEST_F(QuestionBankResource, ABuildingBankIsFollowedUntilReady)
{
    ASSERT_TRUE(openResource(QStringLiteral("res-past-paper-2024")));
    ASSERT_TRUE(screen.waitFor("bank-phase-building"));
    bankShots("resource-building");
    auto* bank = controller<BankStatusController>(QStringLiteral("res-past-paper-2024"));
    // The poll waits on the page's clock: move it on a step at a time, each step once the
    // answer before it has come, until the bank is ready.
    for (int step = 0; step < 40 && bank->phase.peek() != BankPollPhase::ready; ++step) {
        const auto asked = screen.service().requestsTo("GET", "/api/v1/resources/:resourceId/bank").size();
        screen.fakeClock()->advance(std::chrono::milliseconds(1500));
        screen.waitUntil(
            [&] {
                return bank->phase.peek() == BankPollPhase::ready ||
                       screen.service().requestsTo("GET", "/api/v1/resources/:resourceId/bank").size() >
                           asked;
            },
            1000);
        screen.settle();
    }
    EXPECT_EQ(bank->phase.peek(), BankPollPhase::ready);
    ASSERT_TRUE(screen.waitFor("bank-phase-ready"));
    EXPECT_EQ(screen.text("bank-phase-ready"), QStringLiteral("Generated — 24 questions"));
}

TEST_F(QuestionBankResource, OneGenerationRequestPerPressAndAnApprovalWaitPollsNothing)
{
    ASSERT_TRUE(openResource(QStringLiteral("res-approval")));
    ASSERT_TRUE(screen.waitFor("bank-phase-idle"));
    auto* bank = controller<BankStatusController>(QStringLiteral("res-approval"));
    ASSERT_TRUE(screen.waitUntil([&] { return bank->canRequest.peek(); }));
    ASSERT_TRUE(screen.waitFor("bank-estimate"));
    bankShots("resource-options");
    QuestionBankService::BankRequest request;
    request.questionTypes = {QStringLiteral("MCQ")};
    request.count = 12;
    bank->launch(bank->triggerBuild(request, QStringLiteral("Notes")));
    bank->launch(bank->triggerBuild(request, QStringLiteral("Notes")));
    ASSERT_TRUE(screen.waitFor("bank-phase-approval"));
    EXPECT_EQ(
        screen.service().requestsTo("POST", "/api/v1/resources/:resourceId/question-generations").size(), 1u);
    const auto polls = screen.service().requestsTo("GET", "/api/v1/resources/:resourceId/bank").size();
    screen.fakeClock()->advance(std::chrono::seconds(30));
    screen.settle();
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/resources/:resourceId/bank").size(), polls);
    bankShots("resource-approval");
    // The generate button sends the panel's choices: a blank content language is not sent.
    ASSERT_TRUE(screen.click("bank-recheck"));
    ASSERT_TRUE(screen.waitFor("bank-generate"));
    ASSERT_TRUE(screen.type("bank-content-language-input", QStringLiteral("  ")));
    ASSERT_TRUE(screen.type("bank-explanation-language-input", QStringLiteral(" English ")));
    ASSERT_TRUE(screen.click("bank-generate"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.service()
                   .requestsTo("POST", "/api/v1/resources/:resourceId/question-generations")
                   .size() == 2u;
    }));
    const auto sent = bodiesTo("POST", "/api/v1/resources/:resourceId/question-generations").back();
    EXPECT_FALSE(sent.contains("contentLanguage"));
    EXPECT_EQ(sent.value("explanationLanguage").toString(), QStringLiteral("English"));
    EXPECT_EQ(sent.value("count").toInt(), 5); // a six-page handout's few tokens: the fewest there are
    EXPECT_FALSE(sent.contains("comprehensionSets"));
}

TEST_F(QuestionBankResource, ThePollGivesUpAfterTwentyMinutes)
{
    ASSERT_TRUE(openResource(QStringLiteral("res-slow")));
    auto* bank = controller<BankStatusController>(QStringLiteral("res-slow"));
    // One step of the page's clock, then the answer it brings.
    auto step = [&](std::chrono::milliseconds by) {
        const auto asked = screen.service().requestsTo("GET", "/api/v1/resources/:resourceId/bank").size();
        screen.fakeClock()->advance(by);
        screen.waitUntil(
            [&] {
                return screen.service().requestsTo("GET", "/api/v1/resources/:resourceId/bank").size() >
                       asked;
            },
            1000);
        screen.settle();
    };
    for (int i = 0; i < 20 && bank->phase.peek() != BankPollPhase::building; ++i)
        step(std::chrono::milliseconds(1500));
    ASSERT_EQ(bank->phase.peek(), BankPollPhase::building);
    // Twenty minutes on, the next answer ends the poll.
    for (int i = 0; i < 10 && bank->phase.peek() != BankPollPhase::timedOut; ++i)
        step(std::chrono::minutes(5));
    EXPECT_EQ(bank->phase.peek(), BankPollPhase::timedOut);
    ASSERT_TRUE(screen.waitFor("bank-phase-timed-out"));
    bankShots("resource-timed-out");
}

TEST_F(QuestionBankResource, TheNewestEstimateIsKeptAndA422IsNotAnError)
{
    ASSERT_TRUE(openResource(QStringLiteral("res-scan")));
    ASSERT_TRUE(screen.waitFor("parse-summary-not-ready"));
    auto* summary = controller<ParseSummaryController>(QStringLiteral("res-scan"));
    EXPECT_FALSE(summary->error.peek());
    bankShots("resource-not-ready");
    qm::test::FakeGate late;
    screen.service().failNext("GET", "/api/v1/resources/:resourceId/generation-estimate", Failure::held(late));
    bool older = false;
    auto first = [](ParseSummaryController* s, bool* done) -> Job<> {
        co_await s->loadEstimate(5);
        *done = true;
    };
    summary->launch(first(summary, &older));
    ASSERT_TRUE(late.waitForHeld());
    summary->launch(summary->loadEstimate(20));
    ASSERT_TRUE(screen.waitUntil([&] {
        return summary->estimate.peek() && summary->estimate.peek()->estimatedCostMinor == 4500 * 20;
    }));
    late.open(); // the estimate for 5 answers last
    ASSERT_TRUE(screen.waitUntil([&] { return older; }));
    ASSERT_TRUE(summary->estimate.peek());
    EXPECT_EQ(summary->estimateCount.peek(), 20);
    EXPECT_EQ(summary->estimate.peek()->estimatedCostMinor, 4500 * 20);
}

// The summary's states that are not a summary are empty states with their own icon: not ready
// yet (422), a failed read, a material without text. A summary without sections shows its
// statistics (which wrap) with no divider and no list under them.
TEST_F(QuestionBankResource, TheParseSummarysStatesAndASummaryWithoutSections)
{
    struct Case
    {
        const char* name;
        int status;
        const char* body;
        const char* key;
        QMIconKind icon;
        QString message;
    };
    const std::vector<Case> cases{
        {"not ready", 422, R"({"code":"NOT_READY","message":"Still processing."})", "parse-summary-not-ready",
         QMIconKind::hourglass,
         QStringLiteral("This material isn't ready to preview yet — it hasn't finished uploading/processing.")},
        {"failed", 500, R"({"code":"BOOM","message":"The parser is down."})", "parse-summary-error",
         QMIconKind::errorOutline, QStringLiteral("The parser is down.")},
        {"no text", 200, R"({"resourceId":"res-approval","parseable":false,"sectionCount":4,"extractedChars":900})",
         "parse-summary-unparseable", QMIconKind::imageNotSupported,
         QStringLiteral("This material yields no extractable text (e.g. a scanned or image-only file). Generating "
                        "questions from it won't work — try a text-based version instead.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.service().json("GET", "/api/v1/resources/:resourceId/parse-summary", c.status, c.body);
        ASSERT_TRUE(openResource(QStringLiteral("res-approval")));
        auto* summary = controller<ParseSummaryController>(QStringLiteral("res-approval"));
        summary->launch(summary->load());
        ASSERT_TRUE(screen.waitFor(QString::fromLatin1(c.key)));
        EXPECT_EQ(screen.text(QString::fromLatin1(c.key)), c.message);
        auto* state = screen.find<QMEmptyState>(QString::fromLatin1(c.key) + QStringLiteral("-state"));
        ASSERT_TRUE(state);
        auto* icon = state->findChild<QMIconView*>();
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->kind(), c.icon);
        EXPECT_EQ(screen.find("parse-summary-retry") != nullptr, c.status != 200);
    }

    screen.service().json("GET", "/api/v1/resources/:resourceId/parse-summary", 200,
                          R"({"resourceId":"res-approval","parseable":true,"sourceType":"PDF","sectionCount":0,)"
                          R"("extractedChars":14820,"extractedTokensEst":3700,"sections":[]})");
    ASSERT_TRUE(openResource(QStringLiteral("res-approval")));
    auto* summary = controller<ParseSummaryController>(QStringLiteral("res-approval"));
    summary->launch(summary->load());
    ASSERT_TRUE(screen.waitFor("parse-summary-card"));
    EXPECT_TRUE(screen.find<QMFlow>("parse-summary-stats"));
    EXPECT_FALSE(screen.find("parse-summary-divider"));
    EXPECT_FALSE(screen.find("parse-summary-sections"));
}

TEST_F(QuestionBankResource, TheEstimateAndTheHintFollowTheCountThatWouldBeSent)
{
    // An idle bank's options: the hint suggests a count only for a material with words in it.
    const auto openIdle = [&](const QString& id, qint64 tokens) {
        screen.service().route("GET", "/api/v1/resources/:resourceId/bank", [](const FakeRequest& request) {
            return FakeResponse::json(200, QJsonObject{{"resourceId", QString::fromStdString(request.pathParam("resourceId"))},
                                                       {"status", "NONE"}});
        });
        screen.service().route("GET", "/api/v1/resources/:resourceId/parse-summary", [tokens](const FakeRequest& request) {
            return FakeResponse::json(200, QJsonObject{{"resourceId", QString::fromStdString(request.pathParam("resourceId"))},
                                                       {"parseable", true},
                                                       {"sectionCount", 0},
                                                       {"extractedTokensEst", tokens}});
        });
        return openResource(id) && screen.waitFor("bank-count-slider") != nullptr;
    };
    ASSERT_TRUE(openIdle(QStringLiteral("res-approval"), 0));
    ASSERT_TRUE(screen.waitUntil([&] {
        return controller<ParseSummaryController>(QStringLiteral("res-approval"))->phase.peek() == ParseSummaryPhase::ready;
    }));
    EXPECT_EQ(screen.text("bank-count-hint"), QStringLiteral("Up to 30 per set"));

    ASSERT_TRUE(openIdle(QStringLiteral("res-newton-notes"), 3700));
    auto* summary = controller<ParseSummaryController>(QStringLiteral("res-newton-notes"));
    ASSERT_TRUE(screen.waitUntil([&] { return summary->phase.peek() == ParseSummaryPhase::ready; }));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("bank-count-hint") == QStringLiteral("Suggested for this material · up to 30 per set"); }))
        << screen.text("bank-count-hint").toStdString();
    const QString suggested = QString::number(proposeQuestionCount(3700));
    ASSERT_TRUE(screen.waitUntil([&] { return summary->estimateCount.peek() == proposeQuestionCount(3700); }));
    // A count chosen on the slider: the summary turning ready again asks nothing for the suggestion.
    auto* slider = screen.find<QAbstractSlider>("bank-count-slider");
    ASSERT_TRUE(slider);
    slider->setValue(7);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("bank-count-hint") == QStringLiteral("Up to 30 per set"); }));
    screen.service().clearRequests();
    summary->launch(summary->load());
    ASSERT_TRUE(screen.waitUntil([&] { return summary->jobs().active() == 0 && summary->phase.peek() == ParseSummaryPhase::ready; }));
    for (const auto& request : screen.service().requestsTo("GET", "/api/v1/resources/:resourceId/generation-estimate"))
        EXPECT_NE(QString::fromStdString(request.queryValue("count")), suggested);
}

TEST_F(QuestionBankResource, TheEditSheetSendsOnlyWhatIsSet)
{
    struct Year
    {
        const char* text;
        std::optional<qint64> year;
    };
    for (const Year& row : std::vector<Year>{{"2024", 2024},
                                             {" 1999 ", 1999},
                                             {"20x4", std::nullopt},
                                             {"", std::nullopt},
                                             {"-3", std::nullopt}})
        EXPECT_EQ(examYearOf(QString::fromLatin1(row.text)), row.year) << row.text;

    ASSERT_TRUE(openResource(QStringLiteral("res-newton-notes")));
    ASSERT_TRUE(screen.click("resource-edit"));
    ASSERT_TRUE(screen.waitFor("resource-edit-sheet"));
    auto* source = screen.find<QMDropdown>("resource-edit-source");
    ASSERT_TRUE(source);
    source->setCurrent("PAST_PAPER");
    source->onChosen("PAST_PAPER");
    ASSERT_TRUE(screen.waitFor("resource-edit-year"));
    ASSERT_TRUE(screen.type("resource-edit-year-input", QStringLiteral("20x4")));
    ASSERT_TRUE(screen.type("resource-edit-label-input", QStringLiteral(" WAEC May/June ")));
    bankShots("resource-edit-sheet");
    screen.find<QLineEdit>("resource-edit-title-input")->setText(QStringLiteral("   "));
    ASSERT_TRUE(screen.click("resource-edit-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("resource-edit-sheet"); }));
    const auto sent = bodiesTo("PATCH", "/api/v1/resources/:resourceId");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("sourceType").toString(), QStringLiteral("PAST_PAPER"));
    EXPECT_FALSE(sent[0].contains("examYear"));
    EXPECT_EQ(sent[0].value("examLabel").toString(), QStringLiteral("WAEC May/June"));
    EXPECT_EQ(sent[0].value("title").toString(),
              QStringLiteral("Newton's laws — class notes")); // blank keeps it
    EXPECT_FALSE(sent[0].contains("attachedNodeType"));
}

TEST_F(QuestionBankResource, ChangeFilesTheMaterialUnderALevelOfItsSpace)
{
    ASSERT_TRUE(openResource(QStringLiteral("res-newton-notes")));
    ASSERT_TRUE(screen.click("resource-edit"));
    ASSERT_TRUE(screen.waitFor("resource-edit-sheet"));
    ASSERT_TRUE(screen.click("resource-edit-change-scope"));
    ASSERT_TRUE(screen.waitFor("node-attachment-picker"));
    const auto choose = [&](const char* key, const char* id) {
        if (!screen.waitUntil([&] {
                auto* box = screen.find<QMDropdown>(key);
                return box && box->isEnabled() && box->count() > 0 && box->onChosen;
            }))
            return false;
        screen.find<QMDropdown>(key)->onChosen(QString::fromLatin1(id));
        screen.settle();
        return true;
    };
    ASSERT_TRUE(choose("picker-course", "course-mech"));
    ASSERT_TRUE(choose("picker-module", "topic-motion"));
    bankShots("resource-edit-picker");
    ASSERT_TRUE(screen.waitForEnabled("picker-use"));
    ASSERT_TRUE(screen.click("picker-use"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("node-attachment-picker"); }));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("resource-edit-scope") == QStringLiteral("Module: Kinematics"); }))
        << screen.text("resource-edit-scope").toStdString();
    // The picker asked for the material's own space.
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/courses").back().queryValue("spaceId"), "space-phy-ss2");
    ASSERT_TRUE(screen.click("resource-edit-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("resource-edit-sheet"); }));
    const auto sent = bodiesTo("PATCH", "/api/v1/resources/:resourceId");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("attachedNodeType").toString(), QStringLiteral("MODULE"));
    EXPECT_EQ(sent[0].value("attachedNodeId").toString(), QStringLiteral("topic-motion"));
}

} // namespace qm::test
