// The password pages through the screen harness: "/forgot-password" (the handed-over address,
// addresses refused on the client, any success leading on, the server's refusal, a second submit,
// the way back) and "/reset-password" (the order of its checks, a code with blanks, the change
// and the sign-in page's notice, a refusal keeping what was typed, a new code).
#include "code_screen_rig.h"

#include "app/features/auth/controllers/email_code.h"
#include "app/features/auth/controllers/forgot_password_controller.h"
#include "app/features/auth/controllers/reset_password_controller.h"
#include "qt_printers.h"

namespace {

using qm::recoverytest::bodyOf;
using qm::recoverytest::CodeScreenRig;
using qm::recoverytest::kAddress;

const char* const kForgotPath = "/api/v1/auth/password/forgot";
const char* const kResetPath = "/api/v1/auth/password/reset/code";

QVariantMap withEmail(const QString& email) { return {{QStringLiteral("email"), email}}; }

class PasswordScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.answer("POST", kForgotPath, 204);
        rig.answer("POST", kResetPath, 204);
    }

    // The reset page above the forgot-password page above the sign-in page, as a user gets there.
    void openResetFromSignIn()
    {
        ASSERT_TRUE(screen.open(qm::Routes::login));
        ASSERT_TRUE(screen.push(qm::Routes::forgotPassword, withEmail(kAddress)));
        ASSERT_TRUE(screen.push(qm::Routes::resetPassword, withEmail(kAddress)));
    }

    void typeReset(const QString& code, const QString& newPassword, const QString& repeated)
    {
        rig.fill("reset-password-code", code);
        rig.fill("reset-password-new", newPassword);
        rig.fill("reset-password-repeat", repeated);
    }

    CodeScreenRig rig;
    qm::test::ScreenHarness& screen = rig.screen;
};

TEST_F(PasswordScreens, TheForgotPageTakesTheAddressWithoutItsBlanks)
{
    ASSERT_TRUE(
        screen.open(qm::Routes::forgotPassword, withEmail(QStringLiteral("  ada@quillmere.test \t"))));
    EXPECT_EQ(rig.fieldText("forgot-password-email"), kAddress);
    ASSERT_TRUE(screen.open(qm::Routes::forgotPassword));
    EXPECT_EQ(rig.fieldText("forgot-password-email"), QString());
    EXPECT_FALSE(screen.find("forgot-password-error"));
    rig.shots("forgot-empty");
}

TEST_F(PasswordScreens, AnAddressWithoutAnAtSignIsRefusedOnTheClient)
{
    ASSERT_TRUE(screen.open(qm::Routes::forgotPassword));
    for (const QString& typed : {QString(), QStringLiteral("   "), QStringLiteral("ada.quillmere.test")}) {
        rig.fill("forgot-password-email", typed);
        rig.enter("forgot-password-email");
        EXPECT_EQ(rig.shownText("forgot-password-error"), qm::ForgotPasswordController::badEmailMessage)
            << typed.toStdString();
    }
    EXPECT_EQ(rig.sent("POST", kForgotPath), 0u);
    EXPECT_EQ(rig.currentPath(), qm::Routes::forgotPassword);
    rig.shots("forgot-error");
}

TEST_F(PasswordScreens, AnySuccessOpensTheResetPageAboveTheForgotPage)
{
    auto answer = rig.holdNext("POST", kForgotPath);
    ASSERT_TRUE(screen.open(qm::Routes::login));
    ASSERT_TRUE(screen.push(qm::Routes::forgotPassword));
    rig.fill("forgot-password-email", QStringLiteral(" nobody@quillmere.test "));
    rig.enter("forgot-password-email");
    ASSERT_TRUE(screen.waitUntil([&] { return rig.busy("forgot-password-send"); }));
    rig.enter("forgot-password-email");
    EXPECT_FALSE(screen.click("forgot-password-send"));
    rig.shots("forgot-busy");

    answer.open();
    ASSERT_TRUE(rig.waitForPath(qm::Routes::resetPassword));
    EXPECT_EQ(rig.stackPaths(),
              (QStringList{qm::Routes::login, qm::Routes::forgotPassword, qm::Routes::resetPassword}));
    const auto sent = rig.requests("POST", kForgotPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bodyOf(sent[0]).value(QStringLiteral("email")).toString(),
                                    QStringLiteral("nobody@quillmere.test"));
    ASSERT_TRUE(screen.waitFor("reset-password-code"));
    const QWidget* page = screen.page();
    ASSERT_TRUE(page);
    bool named = false;
    for (const auto* label : page->findChildren<QLabel*>())
        named = named || label->text() ==
                             QStringLiteral("If nobody@quillmere.test has a Quillmere account, we've sent a "
                                                         "6-digit code to it. It works for 30 minutes.");
    EXPECT_TRUE(named);
}

TEST_F(PasswordScreens, TheForgotPageShowsTheServersRefusal)
{
    rig.refuse("POST", kForgotPath, 429, "RATE_LIMITED", "Too many requests. Try again in a few minutes.");
    ASSERT_TRUE(screen.open(qm::Routes::forgotPassword, withEmail(kAddress)));
    ASSERT_TRUE(screen.click("forgot-password-send"));
    ASSERT_TRUE(screen.waitFor("forgot-password-error"));
    EXPECT_EQ(rig.shownText("forgot-password-error"),
              QStringLiteral("Too many requests. Try again in a few minutes."));
    EXPECT_EQ(rig.fieldText("forgot-password-email"), kAddress);
    EXPECT_EQ(rig.currentPath(), qm::Routes::forgotPassword);
    rig.shots("forgot-refused");
}

TEST_F(PasswordScreens, BackToLogInReturnsToTheSignInPageOrOpensOne)
{
    ASSERT_TRUE(screen.open(qm::Routes::login));
    ASSERT_TRUE(screen.push(qm::Routes::forgotPassword));
    ASSERT_TRUE(screen.click("forgot-password-back"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::login));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::login});

    ASSERT_TRUE(screen.open(qm::Routes::forgotPassword));
    ASSERT_TRUE(screen.click("forgot-password-back"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::login));
    EXPECT_EQ(rig.stackPaths(), (QStringList{qm::Routes::homeFeed, qm::Routes::login}));
}

TEST_F(PasswordScreens, TheResetChecksComeInOrderAndSendNothing)
{
    openResetFromSignIn();
    rig.shots("reset-empty");
    struct Case
    {
        const char* code;
        const char* newPassword;
        const char* repeated;
        QString sentence;
    };
    const Case cases[] = {
        {"12345", "short", "different", qm::emailCodeText::badCode},
        {"123456", "seven77", "seven77", qm::ResetPasswordController::shortPasswordMessage},
        {"123456", "seven77", "another", qm::ResetPasswordController::shortPasswordMessage},
        {"123456", "eight888", "eight889", qm::ResetPasswordController::mismatchMessage},
    };
    for (const Case& c : cases) {
        typeReset(QString::fromUtf8(c.code), QString::fromUtf8(c.newPassword), QString::fromUtf8(c.repeated));
        rig.enter("reset-password-repeat");
        EXPECT_EQ(rig.shownText("reset-password-error"), c.sentence) << c.code << " " << c.newPassword;
    }
    EXPECT_EQ(rig.sent("POST", kResetPath), 0u);
    rig.shots("reset-error");
}

TEST_F(PasswordScreens, AChangeSendsTheCleanCodeAndHandsTheSignInPageItsNotice)
{
    auto answer = rig.holdNext("POST", kResetPath);
    openResetFromSignIn();
    typeReset(QStringLiteral("12 34-56"), QStringLiteral(" new pass "), QStringLiteral(" new pass "));
    ASSERT_TRUE(screen.click("reset-password-submit"));
    ASSERT_TRUE(screen.waitUntil([&] { return rig.busy("reset-password-submit"); }));
    rig.enter("reset-password-repeat");
    EXPECT_FALSE(screen.click("reset-password-submit"));
    EXPECT_FALSE(rig.busy("reset-password-resend"));
    rig.shots("reset-busy");

    answer.open();
    ASSERT_TRUE(rig.waitForPath(qm::Routes::login));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::login});
    const auto sent = rig.requests("POST", kResetPath);
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = bodyOf(sent[0]);
    EXPECT_EQ(body.value(QStringLiteral("email")).toString(), kAddress);
    EXPECT_EQ(body.value(QStringLiteral("code")).toString(), QStringLiteral("123456"));
    EXPECT_EQ(body.value(QStringLiteral("newPassword")).toString(), QStringLiteral(" new pass "));
    EXPECT_EQ(rig.auth->takeSignInNotice(), qm::AuthService::passwordChangedNotice);
    EXPECT_EQ(rig.auth->takeSignInNotice(), std::nullopt);
}

TEST_F(PasswordScreens, ARefusedChangeShowsTheSentenceAndKeepsWhatWasTyped)
{
    rig.refuse("POST", kResetPath, 400, "RESET_CODE_INVALID", "That code is wrong or has expired.");
    openResetFromSignIn();
    typeReset(QStringLiteral("654321"), QStringLiteral("brand-new-pass"), QStringLiteral("brand-new-pass"));
    rig.enter("reset-password-repeat");
    ASSERT_TRUE(screen.waitFor("reset-password-error"));
    EXPECT_EQ(rig.shownText("reset-password-error"), QStringLiteral("That code is wrong or has expired."));
    EXPECT_EQ(rig.fieldText("reset-password-code"), QStringLiteral("654321"));
    EXPECT_EQ(rig.fieldText("reset-password-new"), QStringLiteral("brand-new-pass"));
    EXPECT_EQ(rig.fieldText("reset-password-repeat"), QStringLiteral("brand-new-pass"));
    EXPECT_EQ(rig.currentPath(), qm::Routes::resetPassword);
    EXPECT_EQ(rig.auth->takeSignInNotice(), std::nullopt);
    rig.shots("reset-refused");
}

TEST_F(PasswordScreens, ANewCodeIsAskedForOnceAndSaysSo)
{
    auto answer = rig.holdNext("POST", kForgotPath);
    openResetFromSignIn();
    ASSERT_TRUE(screen.click("reset-password-resend"));
    EXPECT_FALSE(screen.click("reset-password-resend"));
    answer.open();
    ASSERT_TRUE(screen.waitFor("reset-password-info"));
    EXPECT_EQ(rig.shownText("reset-password-info"), qm::emailCodeText::newCodeSent);
    EXPECT_EQ(rig.sent("POST", kForgotPath), 1u);
    EXPECT_EQ(
        bodyOf(rig.requests("POST", kForgotPath)[0]).value(QStringLiteral("email")).toString(), kAddress);
    rig.shots("reset-new-code-sent");

    // A client-side check clears the information line.
    typeReset(QStringLiteral("1"), QString(), QString());
    rig.enter("reset-password-repeat");
    EXPECT_FALSE(screen.find("reset-password-info"));
    EXPECT_EQ(rig.shownText("reset-password-error"), qm::emailCodeText::badCode);
}

TEST_F(PasswordScreens, EnterMovesFromTheCodeToTheNewPasswordAndOn)
{
    openResetFromSignIn();
    rig.fill("reset-password-code", QStringLiteral("123456"));
    rig.enter("reset-password-code");
    auto* fresh = screen.find<qm::QMTextField>(QStringLiteral("reset-password-new"));
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->lineEdit()->hasFocus());
    rig.enter("reset-password-new");
    auto* again = screen.find<qm::QMTextField>(QStringLiteral("reset-password-repeat"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->lineEdit()->hasFocus());
    EXPECT_EQ(rig.sent("POST", kResetPath), 0u);
}

// Opened without the address the code went to, the reset page asks for none of its fields and
// leads to the page where the address is typed, in its own place.
TEST_F(PasswordScreens, TheResetPageWithoutAnAddressLeadsToTheForgotPage)
{
    ASSERT_TRUE(screen.open(qm::Routes::login));
    ASSERT_TRUE(screen.push(qm::Routes::resetPassword));
    ASSERT_TRUE(screen.waitFor("reset-password-no-address"));
    const QString said = rig.shownText("reset-password-no-address");
    EXPECT_TRUE(said.contains(QStringLiteral("We don't know which address to send a code to.")))
        << said.toStdString();
    EXPECT_FALSE(screen.find("reset-password-code"));
    EXPECT_FALSE(screen.find("reset-password-resend"));
    rig.shots("reset-no-address");
    ASSERT_TRUE(screen.click("reset-password-no-address-action"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::forgotPassword));
    EXPECT_EQ(rig.stackPaths(), (QStringList{qm::Routes::login, qm::Routes::forgotPassword}));
    EXPECT_EQ(rig.fieldText("forgot-password-email"), QString());
    EXPECT_EQ(rig.sent("POST", kForgotPath), 0u);
}

} // namespace
