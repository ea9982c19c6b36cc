// The code page "/verify-email/code" through the screen harness: codes refused on the client,
// a code typed with blanks and hyphens, the server's refusal, a second submit while one runs, a
// new code, and where "Not now", "Verify later and log in", "Done" and "Go to log in" lead, after
// a registration and from the home card.
#include "code_screen_rig.h"

#include "app/core/http/api_error_mapper.h"
#include "app/features/auth/controllers/email_code.h"
#include "app/features/auth/controllers/verify_code_controller.h"
#include "qt_printers.h"

namespace {

using qm::recoverytest::bodyOf;
using qm::recoverytest::CodeScreenRig;
using qm::recoverytest::kAddress;

const char* const kCheckPath = "/api/v1/auth/verify-email/code";
const char* const kCodeResendPath = "/api/v1/auth/verify-email/resend";
const char* const kCodeMePath = "/api/v1/users/me";

QVariantMap afterRegistration() { return {{QStringLiteral("email"), kAddress}}; }
QVariantMap fromTheCard()
{
    return {{QStringLiteral("email"), kAddress}, {QStringLiteral("signedIn"), true}};
}

class VerifyCodeScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.answer("POST", kCheckPath, 204);
        rig.answer("POST", kCodeResendPath, 204);
        rig.answer("GET", kCodeMePath, 200,
                   R"({"id":"u-ada","email":"ada@quillmere.test","status":"ACTIVE","displayName":"Ada"})");
    }

    CodeScreenRig rig;
    qm::test::ScreenHarness& screen = rig.screen;
};

TEST_F(VerifyCodeScreen, ACodeThatIsNotSixDigitsIsRefusedWithoutARequest)
{
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailCode, afterRegistration()));
    EXPECT_EQ(rig.shownText("verify-code-lead"),
              QStringLiteral("We sent a 6-digit code to ada@quillmere.test. It works for 30 minutes."));
    EXPECT_FALSE(screen.find("verify-code-error"));
    rig.shots("code-empty");

    const QString arabicIndic = QString::fromUtf16(u"\u0661\u0662\u0663\u0664\u0665\u0666");
    for (const QString& typed : {QStringLiteral("12345"), QStringLiteral("1234567"), QStringLiteral("12a456"), arabicIndic, QString()}) {
        rig.fill("verify-code-field", typed);
        rig.enter("verify-code-field");
        EXPECT_EQ(rig.shownText("verify-code-error"), qm::emailCodeText::badCode) << typed.toStdString();
        ASSERT_TRUE(screen.click("verify-code-submit"));
        screen.settle();
        EXPECT_EQ(rig.shownText("verify-code-error"), qm::emailCodeText::badCode) << typed.toStdString();
        EXPECT_EQ(rig.fieldText("verify-code-field"), typed);
    }
    EXPECT_EQ(rig.sent("POST", kCheckPath), 0u);
    rig.shots("code-format-error");
}

TEST_F(VerifyCodeScreen, ACodeWithBlanksAndHyphensIsSentCleanAndTheAddressIsVerified)
{
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailCode, afterRegistration()));
    rig.fill("verify-code-field", QStringLiteral(" 12 3-45 6 "));
    ASSERT_TRUE(screen.click("verify-code-submit"));
    ASSERT_TRUE(screen.waitFor("verify-code-verified"));
    EXPECT_FALSE(screen.find("verify-code-form"));

    const auto checks = rig.requests("POST", kCheckPath);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(bodyOf(checks[0]).value(QStringLiteral("code")).toString(), QStringLiteral("123456"));
    EXPECT_EQ(bodyOf(checks[0]).value(QStringLiteral("email")).toString(), kAddress);
    // Signed out: no profile to read again.
    screen.settle();
    EXPECT_EQ(rig.sent("GET", kCodeMePath), 0u);
    EXPECT_EQ(screen.text("verify-code-finish"), QStringLiteral("Go to log in"));
    // The keyboard carries on from the field to the way on.
    EXPECT_TRUE(screen.waitUntil([&] {
        auto* finish = screen.find<qm::QMButton>(QStringLiteral("verify-code-finish"));
        return finish && finish->hasFocus();
    }));
    rig.shots("code-verified-after-registration");

    ASSERT_TRUE(screen.click("verify-code-finish"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::login));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::login});
}

TEST_F(VerifyCodeScreen, FromTheHomeCardSuccessReadsTheProfileAgainAndDoneGoesHome)
{
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailCode, fromTheCard()));
    EXPECT_EQ(screen.text("verify-code-later"), QStringLiteral("Not now"));
    rig.fill("verify-code-field", QStringLiteral("654321"));
    rig.enter("verify-code-field");
    ASSERT_TRUE(screen.waitFor("verify-code-verified"));
    ASSERT_TRUE(rig.waitForSent("GET", kCodeMePath, 1));
    EXPECT_EQ(rig.requests("GET", kCodeMePath).size(), 1u);
    EXPECT_EQ(screen.text("verify-code-finish"), QStringLiteral("Done"));
    rig.shots("code-verified-signed-in");

    ASSERT_TRUE(screen.click("verify-code-finish"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::homeFeed});
}

TEST_F(VerifyCodeScreen, AFailedProfileReadDoesNotUndoTheVerification)
{
    rig.refuse("GET", kCodeMePath, 500, "BOOM", "The profile is down.");
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailCode, fromTheCard()));
    rig.fill("verify-code-field", QStringLiteral("654321"));
    ASSERT_TRUE(screen.click("verify-code-submit"));
    ASSERT_TRUE(screen.waitFor("verify-code-verified"));
    ASSERT_TRUE(rig.waitForSent("GET", kCodeMePath, 1));
    screen.settle();
    EXPECT_TRUE(screen.find("verify-code-verified"));
    EXPECT_FALSE(screen.find("verify-code-error"));
}

TEST_F(VerifyCodeScreen, ARefusedCodeShowsTheServersSentenceAndKeepsTheCode)
{
    rig.refuse("POST", kCheckPath, 400, "EMAIL_CODE_INVALID", "That code is wrong or has expired.");
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailCode, afterRegistration()));
    rig.fill("verify-code-field", QStringLiteral("111-222"));
    ASSERT_TRUE(screen.click("verify-code-submit"));
    ASSERT_TRUE(screen.waitFor("verify-code-error"));
    EXPECT_EQ(rig.shownText("verify-code-error"), QStringLiteral("That code is wrong or has expired."));
    EXPECT_EQ(rig.fieldText("verify-code-field"), QStringLiteral("111-222"));
    EXPECT_TRUE(screen.find("verify-code-form"));
    EXPECT_FALSE(rig.busy("verify-code-submit"));
    rig.shots("code-refused");
}

TEST_F(VerifyCodeScreen, WithoutAnAnswerTheNetworkSentenceShows)
{
    // Dropped more than once: the network layer may send a request again when a connection closes.
    screen.service().failNext("POST", kCheckPath, qm::test::Failure::drop(), 3);
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailCode, afterRegistration()));
    rig.fill("verify-code-field", QStringLiteral("123456"));
    ASSERT_TRUE(screen.click("verify-code-submit"));
    ASSERT_TRUE(screen.waitFor("verify-code-error"));
    EXPECT_EQ(rig.shownText("verify-code-error"), qm::ApiError::networkMessage);
}

TEST_F(VerifyCodeScreen, ASecondSubmitWhileTheCheckRunsIsIgnored)
{
    auto answer = rig.holdNext("POST", kCheckPath);
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailCode, afterRegistration()));
    rig.fill("verify-code-field", QStringLiteral("123456"));
    rig.enter("verify-code-field");
    ASSERT_TRUE(screen.waitUntil([&] { return rig.busy("verify-code-submit"); }));
    rig.enter("verify-code-field");
    EXPECT_FALSE(screen.click("verify-code-submit")); // the busy button takes no press
    // The other action keeps its own flag.
    EXPECT_FALSE(rig.busy("verify-code-resend"));
    rig.shots("code-busy");
    answer.open();
    ASSERT_TRUE(screen.waitFor("verify-code-verified"));
    EXPECT_EQ(rig.sent("POST", kCheckPath), 1u);
}

TEST_F(VerifyCodeScreen, ANewCodeIsAskedForOnceAndSaysSo)
{
    auto answer = rig.holdNext("POST", kCodeResendPath);
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailCode, afterRegistration()));
    rig.fill("verify-code-field", QStringLiteral("12"));
    ASSERT_TRUE(screen.click("verify-code-resend"));
    EXPECT_FALSE(screen.click("verify-code-resend"));
    EXPECT_TRUE(rig.busy("verify-code-resend"));
    // A check may start while the code request runs.
    rig.fill("verify-code-field", QStringLiteral("123456"));
    ASSERT_TRUE(screen.click("verify-code-submit"));
    ASSERT_TRUE(screen.waitFor("verify-code-verified"));
    answer.open();
    ASSERT_TRUE(rig.waitForSent("POST", kCodeResendPath, 1));
    screen.settle();
    EXPECT_EQ(rig.sent("POST", kCodeResendPath), 1u);
    EXPECT_EQ(
        bodyOf(rig.requests("POST", kCodeResendPath)[0]).value(QStringLiteral("email")).toString(), kAddress);
}

TEST_F(VerifyCodeScreen, TheNewCodeSentenceAndARefusedRequest)
{
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailCode, afterRegistration()));
    ASSERT_TRUE(screen.click("verify-code-resend"));
    ASSERT_TRUE(screen.waitFor("verify-code-info"));
    EXPECT_EQ(rig.shownText("verify-code-info"), qm::emailCodeText::newCodeSent);
    rig.shots("code-new-code-sent");

    rig.refuse("POST", kCodeResendPath, 429, "RATE_LIMITED", "Too many codes. Try again in a few minutes.");
    ASSERT_TRUE(screen.click("verify-code-resend"));
    ASSERT_TRUE(screen.waitFor("verify-code-error"));
    EXPECT_EQ(rig.shownText("verify-code-error"),
              QStringLiteral("Too many codes. Try again in a few minutes."));
    EXPECT_FALSE(screen.find("verify-code-info")); // the messages are cleared first
}

TEST_F(VerifyCodeScreen, LaterLeadsBackWhenSignedInAndToTheSignInPageOtherwise)
{
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailCode, afterRegistration()));
    EXPECT_EQ(screen.text("verify-code-later"), QStringLiteral("Verify later and log in"));
    ASSERT_TRUE(screen.click("verify-code-later"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::login));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::login});

    ASSERT_TRUE(screen.open(qm::Routes::groupJoinPath(QStringLiteral("abcdefgh"))));
    const QString below = rig.currentPath();
    ASSERT_TRUE(screen.push(qm::Routes::verifyEmailCode, fromTheCard()));
    ASSERT_TRUE(screen.click("verify-code-later"));
    ASSERT_TRUE(rig.waitForPath(below));
    EXPECT_EQ(rig.stackPaths(), QStringList{below});
}

// A link or a restored page can open the code page without the address the code went to: no
// sentence about an empty address and no form that would send nothing; the one button leads
// to where an address is typed (the sign-in page) or back to the page below.
TEST_F(VerifyCodeScreen, WithoutAnAddressThePageSaysSoAndLeadsToWhereOneIsTyped)
{
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailCode));
    ASSERT_TRUE(screen.waitFor("verify-code-no-address"));
    const QString said = rig.shownText("verify-code-no-address");
    EXPECT_TRUE(said.contains(QStringLiteral("We don't know which address to verify."))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("code to ."))) << said.toStdString();
    EXPECT_FALSE(screen.find("verify-code-form"));
    EXPECT_FALSE(screen.find("verify-code-resend"));
    rig.shots("code-no-address");
    ASSERT_TRUE(screen.click("verify-code-no-address-action"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::login));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::login});

    ASSERT_TRUE(screen.open(qm::Routes::groupJoinPath(QStringLiteral("abcdefgh"))));
    const QString below = rig.currentPath();
    ASSERT_TRUE(screen.push(qm::Routes::verifyEmailCode,
                            QVariantMap{{QStringLiteral("email"), QStringLiteral("  ")},
                                        {QStringLiteral("signedIn"), true}}));
    ASSERT_TRUE(screen.waitFor("verify-code-no-address"));
    ASSERT_TRUE(screen.click("verify-code-no-address-action"));
    ASSERT_TRUE(rig.waitForPath(below));
    EXPECT_EQ(rig.sent("POST", kCodeResendPath), 0u);
}

} // namespace
