// The review code page "/review": the code's display form with the caret kept, the 8-character
// rule, the refusal sentences, one join per press, the way back and a device that already joined.
#include "review_test_rig.h"

#include "app/core/http/api_error_mapper.h"
#include "app/features/review/widgets/review_code_field.h"

#include <QLineEdit>

namespace {

using qm::reviewtest::ReviewScreenRig;
using qm::test::Failure;
using qm::test::FakeResponse;

class ReviewCodeScreen : public ::testing::Test
{
protected:
    void open()
    {
        ASSERT_TRUE(rig.screen.open(qm::Routes::review));
        ASSERT_TRUE(rig.screen.waitFor("review-code-field"));
        edit = rig.screen.find<QLineEdit>(QStringLiteral("review-code-input"));
        ASSERT_NE(edit, nullptr);
    }
    void typeCode(const QString& text)
    {
        rig.screen.window().activateWindow();
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(edit, text);
        rig.screen.settle();
    }
    void press() { ASSERT_TRUE(rig.screen.click(QStringLiteral("review-code-open"))); }
    QString errorLine() { return rig.screen.text(QStringLiteral("review-code-error-text")); }

    ReviewScreenRig rig;
    QLineEdit* edit = nullptr;
};

TEST_F(ReviewCodeScreen, EditsShowTheDisplayFormWithTheCaretAfterTheSameLetters)
{
    open();
    struct Case
    {
        QString start;
        int caret;
        QString typed;
        QString shown;
        int caretAfter;
    };
    const std::vector<Case> cases{
        {QString(), 0, QStringLiteral("k7qm4txp"), QStringLiteral("K7QM-4TXP"), 9},
         {QString(), 0, QStringLiteral("k7 qm-4t"), QStringLiteral("K7QM-4T"), 7},
          {QString(), 0, QStringLiteral("k7qm4txpzz"), QStringLiteral("K7QM-4TXP"), 9},
           // The fifth letter jumps over the hyphen it brings.
           {QStringLiteral("K7QM"), 4, QStringLiteral("4"), QStringLiteral("K7QM-4"), 6},
               // A letter put back in the middle keeps the caret right after it.
               {QStringLiteral("K7QM-TXP"), 5, QStringLiteral("4"), QStringLiteral("K7QM-4TXP"), 6},
                               {QStringLiteral("K7M-4TXP"), 2,
                                               QStringLiteral("q"), QStringLiteral("K7QM-4TXP"), 3},
                               };
    for (const Case& c : cases) {
        edit->setText(c.start);
        edit->setCursorPosition(c.caret);
        typeCode(c.typed);
        EXPECT_EQ(edit->text(), c.shown) << c.start.toStdString() << " + " << c.typed.toStdString();
        EXPECT_EQ(edit->cursorPosition(), c.caretAfter)
            << c.start.toStdString() << " + " << c.typed.toStdString();
        EXPECT_EQ(rig.code()->code.peek(), c.shown);
    }
}

TEST_F(ReviewCodeScreen, SevenLettersAreRefusedWithoutARequestAndTheNextEditClearsTheLine)
{
    open();
    typeCode(QStringLiteral("K7QM4TX"));
    press();
    EXPECT_EQ(errorLine(), qm::ReviewCodeController::incompleteMessage);
    EXPECT_TRUE(rig.screen.find<qm::ReviewCodeField>(QStringLiteral("review-code-field"))->hasError());
    EXPECT_EQ(rig.requestsTo("POST", qm::reviewtest::kJoin), 0u);
    rig.screen.shotSet(QStringLiteral("review/code-incomplete"));
    typeCode(QStringLiteral("P"));
    EXPECT_FALSE(rig.screen.find(QStringLiteral("review-code-error")));
}

TEST_F(ReviewCodeScreen, AnEightLetterCodeTypedLooselyJoinsAndOpensTheSession)
{
    open();
    rig.screen.shotSet(QStringLiteral("review/code-empty"));
    typeCode(QStringLiteral("k7qm 4txp"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(rig.waitForPath(qm::Routes::reviewSession));
    const auto joins = rig.screen.service().requestsTo("POST", qm::reviewtest::kJoin);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins.front().json.object().value("code").toString(), qm::reviewtest::kDemoCode);
    EXPECT_TRUE(rig.review->device().has_value());
    EXPECT_EQ(rig.screen.navigator().stack().size(), 1u); // the code page does not stay below
}

TEST_F(ReviewCodeScreen, RefusalsShowTheServersMessageElseASentenceForTheStatus)
{
    struct Case
    {
        const char* name;
        FakeResponse answer;
        QString shown;
    };
    const std::vector<Case> cases{
        {"404 with a message", FakeResponse::error(404, "X_UNKNOWN", "No review has that code today."),
         QStringLiteral("No review has that code today.")},
         {"409 with a message", FakeResponse::error(409, "X_FULL", "Three screens are in already."),
          QStringLiteral("Three screens are in already.")},
          {"429 with a message", FakeResponse::error(429, "X_SLOW", "Slow down."),
           QStringLiteral("Slow down.")},
           {"bare 404", FakeResponse::text(404, "gone"), qm::ReviewCodeController::unknownCodeMessage},
           {"bare 409", FakeResponse::text(409, "full"), qm::ReviewCodeController::fullMessage},
           {"bare 429", FakeResponse::text(429, "slow"), qm::ReviewCodeController::tooManyMessage},
           {"blank message on 404", FakeResponse::error(404, "X_UNKNOWN", "   "),
            qm::ReviewCodeController::unknownCodeMessage},
           {"bare 500", FakeResponse::text(500, "oops"), qm::ApiError::genericMessage},
           {"a join without a token",
            FakeResponse::json(200, R"({"testTitle":"T","expiresAt":"2030-01-01T00:00:00Z"})"),
            qm::ApiError::genericMessage},
         };
    open();
    typeCode(QStringLiteral("K7QM4TXP"));
    for (const Case& c : cases) {
        rig.screen.service().failNext("POST", qm::reviewtest::kJoin, Failure::answer(c.answer));
        press();
        ASSERT_TRUE(rig.screen.waitUntil([&] {
            return !rig.code()->joining.peek() && rig.code()->error.peek();
        })) << c.name;
        rig.screen.settle();
        EXPECT_EQ(errorLine(), c.shown) << c.name;
        EXPECT_EQ(rig.code()->code.peek(), QStringLiteral("K7QM-4TXP")) << c.name; // the code stays
        EXPECT_FALSE(rig.review->device().has_value()) << c.name;
        EXPECT_EQ(rig.currentPath(), qm::Routes::review) << c.name;
    }
    rig.screen.shotSet(QStringLiteral("review/code-refused"));
}

TEST_F(ReviewCodeScreen, AnOfflineJoinSaysSo)
{
    open();
    typeCode(QStringLiteral("K7QM4TXP"));
    rig.screen.service().failNext("POST", qm::reviewtest::kJoin, Failure::drop(), 2);
    press();
    ASSERT_TRUE(rig.screen.waitUntil([&] { return rig.code()->error.peek().has_value(); }));
    rig.screen.settle();
    EXPECT_EQ(errorLine(), qm::ApiError::networkMessage);
}

TEST_F(ReviewCodeScreen, PressingTwiceWhileAJoinIsInFlightSendsOneRequest)
{
    open();
    typeCode(QStringLiteral("K7QM4TXP"));
    qm::test::FakeGate joined;
    rig.screen.service().failNext("POST", qm::reviewtest::kJoin, Failure::held(joined));
    press();
    ASSERT_TRUE(rig.code()->joining.peek());
    rig.code()->join();
    QTest::keyClick(edit, Qt::Key_Return);
    rig.screen.shot(QStringLiteral("review/code-joining"));
    joined.open();
    ASSERT_TRUE(rig.waitForPath(qm::Routes::reviewSession));
    EXPECT_EQ(rig.requestsTo("POST", qm::reviewtest::kJoin), 1u);
}

TEST_F(ReviewCodeScreen, ADeviceThatAlreadyJoinedGoesStraightToItsReview)
{
    rig.storeJoined(2);
    ASSERT_TRUE(rig.screen.open(qm::Routes::review));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::reviewSession));
    EXPECT_EQ(rig.requestsTo("POST", qm::reviewtest::kJoin), 0u);
}

TEST_F(ReviewCodeScreen, BackLeadsHomeWhenSignedInElseToTheSignInPage)
{
    for (const bool signedIn : {false, true}) {
        *rig.signedIn = signedIn;
        open();
        ASSERT_TRUE(rig.screen.click(QStringLiteral("review-code-back")));
        const QString expected = signedIn ? qm::Routes::homeFeed : qm::Routes::login;
        EXPECT_TRUE(rig.waitForPath(expected)) << signedIn;
        EXPECT_EQ(rig.screen.navigator().stack().size(), 1u);
    }
}

} // namespace
