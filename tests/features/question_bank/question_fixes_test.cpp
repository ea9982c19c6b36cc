// The question fixes queue and the fix editor over the demo: 45 fixes paged without doubles,
// decisions that leave or keep a card, a total that never drops below 0, each kind of card,
// rejecting with a note, and a returned fix edited and sent back; the cards' sentences as tables.
#include "app/features/question_bank/controllers/question_fix_edit_controller.h"
#include "app/features/question_bank/controllers/question_fixes_controller.h"
#include "question_bank_rig.h"
#include "widgets/qm_button.h"

#include <QPlainTextEdit>

namespace qm::test {

namespace {

qm::api::QuestionFixContent keyed(int correct, int count = 4)
{
    qm::api::QuestionFixContent content;
    std::vector<qm::api::QuestionFixOption> options;
    for (int i = 0; i < count; ++i) {
        qm::api::QuestionFixOption option;
        option.isCorrect = i == correct;
        options.push_back(option);
    }
    content.options = options;
    return content;
}

} // namespace

class QuestionBankFixes : public QuestionBankScreens
{
protected:
    QuestionFixesController* controller() { return screen.registry().find<QuestionFixesController>().get(); }
    bool openFixes()
    {
        return screen.open(QStringLiteral("/home/question-fixes")) && screen.waitFor("fix-card-fix-1");
    }
};

TEST_F(QuestionBankFixes, TheCardsSentences)
{
    qm::api::QuestionFixDto fix;
    fix.proposedByName = QStringLiteral("Mrs Tobi Adeyemi");
    fix.current = keyed(1);
    fix.proposed = keyed(2);
    qm::api::DisputeOriginDto origin;
    qm::api::PersonRef raiser;
    raiser.displayName = QStringLiteral("Ada Okafor");
    origin.raisedBy = raiser;
    fix.fromDispute = origin;
    EXPECT_EQ(QuestionFixesController::disputeBanner(fix),
              QStringLiteral("Mrs Tobi agrees with Ada: change the key from B to C."));
    fix.proposed = keyed(-1);
    fix.fromDispute->tutorOutcome = QStringLiteral("KEY_CHANGED");
    EXPECT_EQ(QuestionFixesController::disputeBanner(fix),
              QStringLiteral("Mrs Tobi agrees with Ada: change the key."));
    fix.fromDispute->tutorOutcome.reset();
    fix.fromDispute->raisedBy.reset();
    fix.proposedByName.reset();
    EXPECT_EQ(QuestionFixesController::disputeBanner(fix),
              QStringLiteral("The tutor edited the question after a dispute."));
    fix.fromDispute->disputeCount = 3;
    EXPECT_EQ(QuestionFixesController::studentsLabel(fix), QStringLiteral("3 students"));
    EXPECT_EQ(QuestionFixesController::disputeFooter(fix),
              QStringLiteral("The students and The tutor are told either way. Your decision is final."));

    qm::api::QuestionFixDto plain;
    EXPECT_EQ(QuestionFixesController::questionName(plain), QStringLiteral("The question"));
    plain.referenceCode = QStringLiteral("  ");
    EXPECT_EQ(QuestionFixesController::questionName(plain), QStringLiteral("The question"));
    plain.timesAnswered = 1;
    plain.remarkUp = 3;
    EXPECT_EQ(QuestionFixesController::answeredLine(plain),
              QStringLiteral("Answered 1 time. Approving re-marks them: 3 up, 0 down."));
    plain.remarkUp.reset();
    plain.timesAnswered = 4;
    EXPECT_EQ(QuestionFixesController::answeredLine(plain),
              QStringLiteral("Answered 4 times. Past scores stay as they are."));

    struct Scope
    {
        const char* library;
        const char* school;
        const char* scope;
    };
    for (const Scope& row : std::vector<Scope>{{"PENDING", "PENDING", "LIBRARY"},
                                               {"APPROVED", "APPROVED", "LIBRARY"},
                                               {"REJECTED", "PENDING", "SCHOOL"}}) {
        qm::api::QuestionFixDto returned;
        returned.libraryStatus = QString::fromLatin1(row.library);
        returned.schoolStatus = QString::fromLatin1(row.school);
        EXPECT_EQ(QuestionFixesController::scopeOfReturned(returned), QString::fromLatin1(row.scope));
    }
    struct Name
    {
        const char* name;
        const char* shortName;
    };
    for (const Name& row : std::vector<Name>{{"Dr. Femi Bello", "Dr. Femi"},
                                             {"Tobi Adeyemi", "Tobi"},
                                             {"Prof Ngozi", "Prof Ngozi"},
                                             {"Mrsx Ada Obi", "Mrsx"}})
        EXPECT_EQ(QuestionFixEditController::shortOf(QString::fromLatin1(row.name)),
                  QString::fromLatin1(row.shortName));
}

TEST_F(QuestionBankFixes, FortyFiveFixesArePagedWithoutDoubles)
{
    setSwitches(QJsonObject{{"fix_review_actions", true}, {"tutor_first_disputes", true}});
    ASSERT_TRUE(openFixes());
    auto* c = controller();
    EXPECT_EQ(c->fixes.peek().size(), 20u);
    EXPECT_EQ(c->total.peek(), 45);
    ASSERT_TRUE(screen.waitFor("fix-dispute-banner-fix-2"));
    EXPECT_TRUE(screen.find("returned-fix-fix-3"));
    EXPECT_FALSE(screen.find("fix-school-fix-2")); // from a dispute: no class-only decision
    EXPECT_TRUE(screen.find<QMButton>("fix-library-fix-1"));
    // The suggested version marks what it changes: the reworded stem.
    EXPECT_TRUE(screen.find("fix-suggested-changed-stem"));
    bankShots("fixes-review");
    // The second page repeats a fix of the first: it is not shown twice.
    screen.service().route("GET", "/api/v1/question-fixes", [](const FakeRequest& request) {
        const int page = QString::fromStdString(request.queryValue("page")).toInt();
        QJsonArray items;
        for (int n = page * 20; n <= std::min(45, (page + 1) * 20); ++n)
            items.append(QJsonObject{{"id", QStringLiteral("fix-%1").arg(std::max(1, n))},
                                      {"canDecideLibrary", true}});
        return FakeResponse::json(200, QJsonObject{{"items", items}, {"page", page}, {"totalElements", 45}});
    });
    const auto more = [&] {
        return screen.waitUntil([&] { return !c->loadingMore.peek(); }) &&
               screen.waitForEnabled("question-fixes-more") && screen.click("question-fixes-more");
    };
    ASSERT_TRUE(more());
    ASSERT_TRUE(screen.waitUntil([&] { return c->fixes.peek().size() == 40u; }));
    ASSERT_TRUE(more());
    ASSERT_TRUE(screen.waitUntil([&] { return c->fixes.peek().size() == 45u; }));
    QSet<QString> ids;
    for (const auto& fix : c->fixes.peek())
        ids.insert(fix.id.value_or(QString()));
    EXPECT_EQ(ids.size(), 45);
    EXPECT_FALSE(c->hasMore());
    // The last two reads asked for the second and the third page (the first may have been read
    // more than once while the page opened).
    const auto asked = screen.service().requestsTo("GET", "/api/v1/question-fixes");
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[asked.size() - 2].queryValue("page"), "1");
    EXPECT_EQ(asked.back().queryValue("page"), "2");
}

// A reload begun while the next page is on its way: that page belonged to the list before and is
// dropped when it answers.
TEST_F(QuestionBankFixes, AReloadDropsTheFurtherPageItOvertook)
{
    setSwitches(QJsonObject{{"fix_review_actions", true}});
    ASSERT_TRUE(openFixes());
    auto* c = controller();
    ASSERT_EQ(c->fixes.peek().size(), 20u);
    FakeGate further;
    screen.service().failNext("GET", "/api/v1/question-fixes", Failure::held(further));
    ASSERT_TRUE(screen.waitForEnabled("question-fixes-more"));
    ASSERT_TRUE(screen.click("question-fixes-more"));
    ASSERT_TRUE(further.waitForHeld(1));
    c->launch(c->load());
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loading.peek(); }));
    further.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loadingMore.peek(); }));
    screen.settle();
    EXPECT_EQ(c->fixes.peek().size(), 20u);
    EXPECT_TRUE(c->hasMore());
    // The next page is asked again, now of the list shown.
    ASSERT_TRUE(screen.waitForEnabled("question-fixes-more"));
    ASSERT_TRUE(screen.click("question-fixes-more"));
    ASSERT_TRUE(screen.waitUntil([&] { return c->fixes.peek().size() == 40u; }));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/question-fixes").back().queryValue("page"), "1");
}

TEST_F(QuestionBankFixes, WithoutReviewActionsADecisionRemovesTheCardAndTheTotalStaysAtZero)
{
    setSwitches(QJsonObject{{"fix_review_actions", false}});
    ASSERT_TRUE(openFixes());
    auto* c = controller();
    EXPECT_EQ(c->fixes.peek().size(), 45u); // one page of 50
    EXPECT_EQ(c->total.peek(), 0);
    EXPECT_FALSE(screen.find("question-fixes-more"));
    ASSERT_TRUE(screen.waitFor("fix-school-no-fix-1"));
    EXPECT_FALSE(screen.find<QMButton>("fix-library-fix-4"));             // may not decide for every class
    EXPECT_FALSE(screen.find<QMButton>("fix-school-fix-4")->isEnabled()); // outdated
    EXPECT_TRUE(screen.find<QMButton>("fix-school-no-fix-4")->isEnabled());
    bankShots("fixes-plain");
    ASSERT_TRUE(screen.click("fix-school-no-fix-1"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("fix-card-fix-1"); }));
    EXPECT_EQ(c->total.peek(), 0);
    EXPECT_EQ(noticeText(), QStringLiteral("Not applied to this class."));
    const auto decided = bodiesTo("POST", "/api/v1/question-fixes/:fixId/decision");
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0].value("scope").toString(), QStringLiteral("SCHOOL"));
    EXPECT_FALSE(decided[0].value("approve").toBool());
}

TEST_F(QuestionBankFixes, RejectingSendsTheNoteAndReturnsTheQuestionToVetting)
{
    setSwitches(QJsonObject{{"fix_review_actions", true}});
    ASSERT_TRUE(openFixes());
    // The card's two rejections say which scope each turns the fix down for.
    ASSERT_TRUE(screen.waitFor("fix-reject-LIBRARY-fix-1"));
    EXPECT_EQ(screen.find("fix-reject-LIBRARY-fix-1")->toolTip(), QStringLiteral("Reject this fix for every class"));
    if (auto* school = screen.find("fix-reject-SCHOOL-fix-1")) {
        EXPECT_EQ(school->toolTip(), QStringLiteral("Reject this fix for this class"));
    }
    ASSERT_TRUE(screen.click("fix-reject-LIBRARY-fix-1"));
    ASSERT_TRUE(screen.waitFor("fix-reject-dialog"));
    EXPECT_EQ(screen.text("fix-reject-text"),
              QStringLiteral("Question PHY-Q101 goes back into the Mechanics vetting queue to be checked again. Mrs "
                             "Okafor is told, with your note."));
    screen.find<QPlainTextEdit>("fix-reject-note")->setPlainText(QStringLiteral("  The stem was right.  "));
    bankShots("fixes-reject-dialog");
    ASSERT_TRUE(screen.click("fix-reject-confirm"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("fix-card-fix-1"); }));
    const auto decided = bodiesTo("POST", "/api/v1/question-fixes/:fixId/decision");
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0].value("note").toString(), QStringLiteral("The stem was right."));
    EXPECT_TRUE(decided[0].value("returnToVetting").toBool());
    EXPECT_EQ(noticeText(), QStringLiteral("Rejected. Question PHY-Q101 goes back into the vetting queue."));
    EXPECT_EQ(controller()->total.peek(), 44);
}

TEST_F(QuestionBankFixes, AReturnedFixIsEditedAndSentBack)
{
    setSwitches(QJsonObject{{"fix_review_actions", true}});
    ASSERT_TRUE(openFixes());
    ASSERT_TRUE(screen.waitFor("returned-fix-fix-3"));
    EXPECT_EQ(screen.text("returned-fix-by"), QStringLiteral("Changed by Dr. Femi Bello Coker"));
    EXPECT_EQ(screen.text("returned-fix-heading"),
              QStringLiteral("Mechanics · Your fix to question phy-q101"));
    ASSERT_TRUE(screen.click("fix-edit-LIBRARY-fix-3"));
    ASSERT_TRUE(screen.waitFor("fix-form"));
    EXPECT_EQ(screen.text("fix-edit-send"), QStringLiteral("Send to Dr. Femi"));
    screen.find<QPlainTextEdit>("fix-edit-stem")->setPlainText(QStringLiteral("Which one is a vector?"));
    bankShots("fix-editor");
    const auto loadsBefore = screen.service().requestsTo("GET", "/api/v1/question-fixes").size();
    ASSERT_TRUE(screen.click("fix-edit-send"));
    ASSERT_TRUE(screen.waitFor("fix-card-fix-1"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.service().requestsTo("GET", "/api/v1/question-fixes").size() > loadsBefore; }));
    const auto revisions = bodiesTo("POST", "/api/v1/question-fixes/:fixId/revision");
    ASSERT_EQ(revisions.size(), 1u);
    EXPECT_EQ(revisions[0].value("change").toObject().value("stem").toString(),
              QStringLiteral("Which one is a vector?"));
    EXPECT_EQ(revisions[0].value("change").toObject().value("options").toArray().size(), 4);
    EXPECT_FALSE(revisions[0].value("change").toObject().contains("correctAnswer"));
    EXPECT_FALSE(revisions[0].contains("note"));
}

TEST_F(QuestionBankFixes, TheEditorFindsAFixItWasNotHanded)
{
    setSwitches(QJsonObject{{"fix_review_actions", true}});
    ASSERT_TRUE(screen.open(QStringLiteral("/home/question-fixes/fix-44/edit")));
    ASSERT_TRUE(screen.waitFor("fix-form"));
    ASSERT_TRUE(screen.open(QStringLiteral("/home/question-fixes/fix-99/edit")));
    ASSERT_TRUE(screen.waitFor("fix-edit-error"));
    EXPECT_TRUE(screen.find("fix-edit-error"));
}

} // namespace qm::test
