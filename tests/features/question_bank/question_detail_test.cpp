// The question detail screen over the demo: its rules as a table, the exam-only switch, the
// passage, the edit sheet's two roads (a proposed fix, a direct edit after "Save for every
// class?"), a failed save that keeps the sheet, and the flag and dispute sheet.
#include "app/core/shared_ui/flag_question_sheet.h"
#include "app/features/question_bank/controllers/question_detail_controller.h"
#include "app/features/question_bank/question_labels.h"
#include "question_bank_rig.h"
#include "widgets/qm_button.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace qm::test {

namespace {

qm::api::QuestionDetail questionWith(std::optional<QString> bankId, std::optional<QString> parentId,
                                     std::optional<QString> stimulusId)
{
    qm::api::QuestionDetail q;
    q.id = QStringLiteral("q");
    q.bankId = std::move(bankId);
    q.parentQuestionId = std::move(parentId);
    q.stimulusId = std::move(stimulusId);
    return q;
}

} // namespace

class QuestionBankDetail : public QuestionBankScreens
{
protected:
    QuestionDetailController* controller(const QString& id)
    {
        return screen.registry().find<QuestionDetailController>(id).get();
    }
    bool openQuestion(const QString& id, bool withSpace = true)
    {
        const QString path = QStringLiteral("/home/questions/") + id + (withSpace ? QStringLiteral("?spaceId=space-phy-ss2") : QString());
        return screen.open(path) && screen.waitFor("question-card");
    }
    std::shared_ptr<QuestionDetailController> bare(bool examReserve, bool ruling,
                                                   std::optional<QString> spaceId)
    {
        QuestionDetailController::Deps deps;
        deps.bank = screen.registry().find<QuestionBankService>();
        deps.examReserve = examReserve;
        deps.disputeOptionRuling = ruling;
        deps.tutorFirstDisputes = true;
        return std::make_shared<QuestionDetailController>(std::move(deps), QStringLiteral("q"),
                                                                                          std::move(spaceId));
    }
};

TEST_F(QuestionBankDetail, RulesFollowTheQuestionTheUserAndTheSpace)
{
    struct Row
    {
        const char* name;
        std::optional<QString> bank, parent;
        bool admin, withSpace, examReserve;
        bool editPassage, move, reserve, approval;
    };
    const QString b = QStringLiteral("bank-1"), p = QStringLiteral("q-parent");
    const std::vector<Row> rows{
        {"own", {}, {}, false, true, true, true, true, true, false},
        {"own, switch off", {}, {}, false, true, false, true, true, false, false},
        {"bank, tutor, in a space", b, {}, false, true, true, false, false, false, true},
        {"bank, tutor, no space", b, {}, false, false, true, false, false, false, false},
        {"bank, admin, in a space", b, {}, true, true, true, true, false, true, false},
        {"derived, tutor", {}, p, false, true, true, false, false, true, false},
        {"derived, admin", {}, p, true, true, true, true, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = bare(row.examReserve, true,
                      row.withSpace ? std::optional<QString>(QStringLiteral("space-1")) : std::nullopt);
        EXPECT_FALSE(c->canReserve.peek() || c->needsApproval.peek() ||
                     c->canEditPassage.peek()); // nothing loaded
        c->question.set(questionWith(row.bank, row.parent, QStringLiteral("stim-1")));
        c->isAdmin.set(row.admin);
        EXPECT_EQ(c->canEditPassage.peek(), row.editPassage);
        EXPECT_EQ(c->canMoveInPassage.peek(), row.move);
        EXPECT_EQ(c->canReserve.peek(), row.reserve);
        EXPECT_EQ(c->needsApproval.peek(), row.approval);
    }
}

TEST_F(QuestionBankDetail, PlaceChangesAndDisputeOptions)
{
    struct Place
    {
        const char* text;
        std::optional<qint64> current;
        std::optional<qint64> sent;
    };
    for (const Place& row : std::vector<Place>{{"3", 2, std::nullopt},
                                               {"4", 2, 3},
                                               {"0", 2, std::nullopt},
                                               {"-1", 2, std::nullopt},
                                               {"", 2, std::nullopt},
                                               {"two", 2, std::nullopt},
                                               {" 1 ", std::nullopt, 0}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(QuestionDetailController::placeChange(QString::fromLatin1(row.text), row.current),
                  row.sent);
    }
    // The second option has no id and the third no label: chips for the first and the third, "C".
    qm::api::QuestionDetail q;
    qm::api::QuestionOptionDto a, noId, noLabel;
    a.id = QStringLiteral("o1");
    a.label = QStringLiteral(" A ");
    noId.label = QStringLiteral("B");
    noLabel.id = QStringLiteral("o3");
    q.options = std::vector<qm::api::QuestionOptionDto>{a, noId, noLabel};
    const auto options = QuestionDetailController::disputeOptionsOf(q);
    ASSERT_TRUE(options);
    EXPECT_EQ(*options, (std::vector<FlagSheetOption>{{QStringLiteral("o1"), QStringLiteral("A")},
                                                       {QStringLiteral("o3"), QStringLiteral("C")}}));
    // Past the 26th option the letters go on as the player names them: the 27th is "AA", never "[".
    qm::api::QuestionDetail many;
    many.options.emplace();
    for (int i = 0; i < 28; ++i) {
        qm::api::QuestionOptionDto option;
        option.id = QStringLiteral("m%1").arg(i);
        many.options->push_back(option);
    }
    const auto lettered = QuestionDetailController::disputeOptionsOf(many);
    ASSERT_TRUE(lettered);
    EXPECT_EQ(lettered->at(25).label, QStringLiteral("Z"));
    EXPECT_EQ(lettered->at(26).label, QStringLiteral("AA"));
    EXPECT_EQ(lettered->at(27).label, QStringLiteral("AB"));
    EXPECT_EQ(QuestionLabels::letter(26), QStringLiteral("AA"));
    auto off = bare(false, false, std::nullopt);
    off->question.set(q);
    EXPECT_FALSE(off->disputeSheetOptions());
    EXPECT_FALSE(off->disputeFootnote());
    auto on = bare(false, true, std::nullopt);
    on->question.set(q);
    EXPECT_EQ(on->disputeFootnote(), QStringLiteral("Your tutor looks at it first, within 72 hours."));
}

TEST_F(QuestionBankDetail, AnOwnQuestionShowsItsPassageAndGoesToTheExamPool)
{
    setSwitches(
        QJsonObject{{"exam_reserve", true}, {"dispute_option_ruling", true}, {"tutor_first_disputes", true}});
    ASSERT_TRUE(openQuestion(QStringLiteral("q-mech-1")));
    ASSERT_TRUE(screen.waitFor("question-passage"));
    ASSERT_TRUE(screen.waitFor("question-exam-only"));
    EXPECT_TRUE(screen.find("question-option-mark-1"));
    EXPECT_TRUE(screen.find("question-explanation"));
    bankShots("detail-own");
    ASSERT_TRUE(screen.click("question-exam-only"));
    ASSERT_TRUE(screen.waitUntil([&] { return controller("q-mech-1")->isReserved.peek(); }));
    const auto sent = bodiesTo("PUT", "/api/v1/questions/pool");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("pool").toString(), QStringLiteral("EXAM"));
    EXPECT_TRUE(noticeText().startsWith(QStringLiteral("Held back for exams.")));
    ASSERT_TRUE(screen.waitFor("question-exam-chip"));
}

TEST_F(QuestionBankDetail, ABankQuestionEditedFromAClassGoesForApproval)
{
    setSwitches(QJsonObject{{"exam_reserve", true}});
    ASSERT_TRUE(openQuestion(QStringLiteral("q-bank-1")));
    EXPECT_FALSE(screen.find("question-exam-only"));
    ASSERT_TRUE(screen.click("question-edit"));
    ASSERT_TRUE(screen.waitFor("question-edit-sheet"));
    EXPECT_TRUE(screen.find("edit-approval-line"));
    EXPECT_EQ(screen.find<QMButton>("edit-save")->label(), QStringLiteral("Send for approval"));
    bankShots("detail-edit-sheet-approval");
    screen.find<QPlainTextEdit>("edit-stem")
        ->setPlainText(QStringLiteral("  A ball is thrown up at 12 m/s.  "));
    ASSERT_TRUE(screen.click("edit-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("question-edit-sheet"); }));
    const auto proposals = bodiesTo("POST", "/api/v1/question-fixes");
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(proposals[0].value("questionId").toString(), QStringLiteral("q-bank-1"));
    const QJsonObject change = proposals[0].value("change").toObject();
    EXPECT_EQ(change.value("stem").toString(), QStringLiteral("A ball is thrown up at 12 m/s."));
    EXPECT_EQ(change.value("options").toArray().size(), 4);
    EXPECT_FALSE(change.value("options").toArray()[0].toObject().contains("label"));
    EXPECT_TRUE(screen.service().requestsTo("PATCH", "/api/v1/questions/:questionId").empty());
    EXPECT_EQ(noticeText(), QStringLiteral("Sent for approval. You'll be told when it's decided."));
}

TEST_F(QuestionBankDetail, AnAdminIsAskedBeforeABankEditAndAFailedSaveKeepsTheSheet)
{
    ASSERT_TRUE(openQuestion(QStringLiteral("q-bank-1")));
    auto* c = controller("q-bank-1");
    c->isAdmin.set(true);
    ASSERT_TRUE(screen.click("question-edit"));
    ASSERT_TRUE(screen.waitFor("edit-copy-line"));
    // Refusing "Save for every class?" returns to the sheet, with no error.
    ASSERT_TRUE(screen.click("edit-save"));
    ASSERT_TRUE(screen.waitFor("dialog-cancel"));
    ASSERT_TRUE(screen.click("dialog-cancel"));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busy.peek() && screen.find("question-edit-sheet"); }));
    EXPECT_FALSE(screen.find("edit-error"));
    EXPECT_TRUE(screen.service().requestsTo("PATCH", "/api/v1/questions/:questionId").empty());
    // A refused save keeps the sheet with the edit and says why.
    const QString edited = QStringLiteral("A ball is thrown straight up at 12 m/s. How high does it rise?");
    screen.find<QPlainTextEdit>("edit-stem")->setPlainText(edited);
    screen.service().failNext("PATCH", "/api/v1/questions/:questionId",
                              Failure::status(409, "CONFLICT", "Someone else changed this question."));
    ASSERT_TRUE(screen.click("edit-save"));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    // The error notice says why, once; the sheet stays with the edit to send again.
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == QStringLiteral("Someone else changed this question."); }))
        << noticeText().toStdString();
    const auto shown = screen.navigator().overlays()->currentNotice();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->kind, NoticeKind::Error);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busy.peek(); }));
    EXPECT_TRUE(screen.find("question-edit-sheet"));
    EXPECT_FALSE(screen.find("edit-error"));
    EXPECT_EQ(screen.find<QPlainTextEdit>("edit-stem")->toPlainText(), edited);
    bankShots("detail-edit-sheet-failed");
}

TEST_F(QuestionBankDetail, TheDisputeSheetSendsThePickedOptionAndKeepsItsInputOnFailure)
{
    setSwitches(QJsonObject{{"dispute_option_ruling", true}, {"tutor_first_disputes", true}});
    ASSERT_TRUE(openQuestion(QStringLiteral("q-bank-1")));
    ASSERT_TRUE(screen.click("question-flag"));
    ASSERT_TRUE(screen.waitFor("flag-sheet"));
    EXPECT_EQ(screen.text("flag-sheet-title"), QStringLiteral("Dispute this question"));
    EXPECT_TRUE(screen.find("flag-sheet-pick-A"));
    EXPECT_TRUE(screen.find("flag-sheet-pick-B"));  // no label: lettered
    EXPECT_TRUE(screen.find("flag-sheet-pick-C"));  // every option, the key among them
    EXPECT_TRUE(screen.find("flag-sheet-pick-D"));
    EXPECT_TRUE(screen.find("flag-sheet-footnote"));
    ASSERT_TRUE(screen.click("flag-sheet-pick-B"));
    ASSERT_TRUE(screen.type("flag-note", QStringLiteral("  7.2 m is right.  ")));
    bankShots("detail-dispute-sheet");
    screen.service().failNext("POST", "/api/v1/questions/:questionId/flags",
                              Failure::status(500, "BOOM", "The flags are down."));
    ASSERT_TRUE(screen.click("flag-submit"));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == QStringLiteral("The flags are down."); }));
    ASSERT_TRUE(screen.waitForEnabled("flag-submit"));
    EXPECT_TRUE(screen.find("flag-sheet"));
    EXPECT_EQ(screen.text("flag-note"), QStringLiteral("  7.2 m is right.  "));
    ASSERT_TRUE(screen.click("flag-submit"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("flag-sheet"); }));
    const auto flags = bodiesTo("POST", "/api/v1/questions/:questionId/flags");
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[1].value("proposedOptionId").toString(), QStringLiteral("qb-b"));
    EXPECT_EQ(flags[1].value("comment").toString(), QStringLiteral("7.2 m is right."));
    EXPECT_FALSE(flags[1].contains("proposedNone"));
}

TEST_F(QuestionBankDetail, WithTheRulingSwitchOffTheSheetIsAFlagAndSendsNoProposal)
{
    setSwitches(QJsonObject{{"dispute_option_ruling", false}});
    ASSERT_TRUE(openQuestion(QStringLiteral("q-mech-2"), false));
    ASSERT_TRUE(screen.click("question-flag"));
    ASSERT_TRUE(screen.waitFor("flag-sheet"));
    EXPECT_EQ(screen.text("flag-sheet-title"), QStringLiteral("Flag this question"));
    EXPECT_FALSE(screen.find("flag-sheet-pick"));
    bankShots("detail-flag-sheet");
    auto* c = controller("q-mech-2");
    bool done = false;
    auto job = [](QuestionDetailController* c, bool* done) -> Job<> {
        qm::FlagSubmission submission{QStringLiteral("OTHER"), std::nullopt, QStringLiteral("q2-a"), true};
        co_await c->flag(std::move(submission));
        *done = true;
    };
    c->launch(job(c, &done));
    ASSERT_TRUE(screen.waitUntil([&] { return done; }));
    const auto flags = bodiesTo("POST", "/api/v1/questions/:questionId/flags");
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_FALSE(flags[0].contains("proposedOptionId"));
    EXPECT_FALSE(flags[0].contains("proposedNone"));
}

} // namespace qm::test

namespace qm::test {

TEST_F(QuestionBankDetail, RemovingGoesBackAndARefusedRemovalKeepsTheQuestion)
{
    // Refused: the notice says why and the question stays shown.
    ASSERT_TRUE(openQuestion(QStringLiteral("q-mech-2")));
    screen.service().failNext("DELETE", "/api/v1/questions/:questionId",
                              Failure::status(409, "IN_USE", "This question is used in a test."));
    ASSERT_TRUE(screen.click("question-remove"));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == QStringLiteral("This question is used in a test."); }))
        << noticeText().toStdString();
    EXPECT_TRUE(screen.find("question-card"));
    EXPECT_TRUE(screen.find("question-detail-screen"));
    // Confirmed: removed, with its notice, and the page goes back.
    ASSERT_TRUE(openQuestion(QStringLiteral("q-mech-1")));
    ASSERT_TRUE(screen.push(QStringLiteral("/home/questions/q-mech-2?spaceId=space-phy-ss2")));
    ASSERT_TRUE(screen.waitFor("question-card"));
    ASSERT_TRUE(screen.click("question-remove"));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == QStringLiteral("Removed from this space."); }))
        << noticeText().toStdString();
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath().contains(QStringLiteral("q-mech-1")); }))
        << screen.navigator().currentPath().toStdString();
    EXPECT_EQ(screen.service().requestsTo("DELETE", "/api/v1/questions/:questionId").size(), 2u);
}

TEST_F(QuestionBankDetail, EditPassageSavesTheTrimmedPassageWithItsNotice)
{
    ASSERT_TRUE(openQuestion(QStringLiteral("q-mech-1")));
    ASSERT_TRUE(screen.waitFor("passage-fold-action"));
    ASSERT_TRUE(screen.click("passage-fold-action"));
    ASSERT_TRUE(screen.waitFor("passage-editor"));
    // The editor opens on the passage as it stands; only white space cannot be saved.
    auto* content = screen.find<QPlainTextEdit>("passage-editor-content");
    ASSERT_TRUE(content);
    EXPECT_EQ(screen.find<QLineEdit>("passage-editor-title-input")->text(), QStringLiteral("The loading ramp"));
    EXPECT_TRUE(content->toPlainText().startsWith(QStringLiteral("A crate")));
    content->setPlainText(QStringLiteral("  \n\t "));
    ASSERT_TRUE(screen.waitForEnabled("passage-editor-save", false));
    content->setPlainText(QStringLiteral("  A ramp rises at 30°.  \n"));
    ASSERT_TRUE(screen.waitForEnabled("passage-editor-save"));
    ASSERT_TRUE(screen.click("passage-editor-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == QStringLiteral("Passage saved."); }))
        << noticeText().toStdString();
    const auto sent = bodiesTo("PATCH", "/api/v1/stimuli/:stimulusId");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("content").toString(), QStringLiteral("A ramp rises at 30°."));
    EXPECT_TRUE(screen.find("question-card"));
}

} // namespace qm::test
