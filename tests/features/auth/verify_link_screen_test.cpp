// The pages of the verification link through the screen harness: "/verify-email" without a
// token, with one that passes, with one the server refuses and while the check runs; and the
// nudge page "/verify-email/nudge" with and without the registered address.
#include "code_screen_rig.h"

#include "app/features/auth/controllers/auth_controller.h"
#include "qt_printers.h"

namespace {

using qm::recoverytest::bodyOf;
using qm::recoverytest::CodeScreenRig;
using qm::recoverytest::kAddress;

const char* const kLinkPath = "/api/v1/auth/verify-email";
const char* const kLinkResendPath = "/api/v1/auth/verify-email/resend";
const QString kToken = QStringLiteral("link-token-0123456789");

class VerifyLinkScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.answer("POST", kLinkPath, 204);
        rig.answer("POST", kLinkResendPath, 204);
    }

    QString linkPath(const QString& token) { return QStringLiteral("/verify-email?token=") + token; }

    CodeScreenRig rig;
    qm::test::ScreenHarness& screen = rig.screen;
};

TEST_F(VerifyLinkScreen, ALinkWithoutATokenSaysSoAndSendsNothing)
{
    for (const QString& path : {QStringLiteral("/verify-email"), QStringLiteral("/verify-email?token=")}) {
        ASSERT_TRUE(screen.open(path));
        ASSERT_TRUE(screen.waitFor("verify-link-missing")) << path.toStdString();
        EXPECT_EQ(rig.shownText("verify-link-missing"),
                  QStringLiteral("This verification link is missing or malformed."));
        EXPECT_FALSE(screen.find("verify-link-loading"));
        screen.settle();
    }
    EXPECT_EQ(rig.sent("POST", kLinkPath), 0u);
    rig.shots("link-missing");
    ASSERT_TRUE(screen.click("verify-link-back"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::login));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::login});
}

TEST_F(VerifyLinkScreen, ATokenIsCheckedOnceAfterTheFirstFrame)
{
    auto answer = rig.holdNext("POST", kLinkPath);
    ASSERT_TRUE(screen.open(linkPath(kToken)));
    ASSERT_TRUE(screen.waitFor("verify-link-loading"));
    EXPECT_FALSE(screen.find("verify-link-done"));
    rig.shots("link-checking");

    answer.open();
    ASSERT_TRUE(screen.waitFor("verify-link-done"));
    EXPECT_EQ(screen.text("verify-link-done-text"),
              QStringLiteral("Your email is verified. You can log in now."));
    const auto checks = rig.requests("POST", kLinkPath);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(bodyOf(checks[0]).value(QStringLiteral("token")).toString(), kToken);
    rig.shots("link-verified");

    ASSERT_TRUE(screen.click("verify-link-login"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::login));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::login});
    EXPECT_EQ(rig.sent("POST", kLinkPath), 1u);
}

TEST_F(VerifyLinkScreen, ARefusedTokenShowsTheServersSentenceWithTheWayBack)
{
    rig.refuse("POST", kLinkPath, 400, "TOKEN_EXPIRED", "This link has expired. Ask for a new one.");
    ASSERT_TRUE(screen.open(linkPath(kToken)));
    ASSERT_TRUE(screen.waitFor("verify-link-error"));
    EXPECT_EQ(screen.text("verify-link-error-text"),
              QStringLiteral("This link has expired. Ask for a new one."));
    EXPECT_FALSE(screen.find("verify-link-done"));
    rig.shots("link-refused");
    ASSERT_TRUE(screen.click("verify-link-error-back"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::login));
}

TEST_F(VerifyLinkScreen, TheNudgeNamesTheRegisteredAddressAndSendsTheLinkAgain)
{
    auto answer = rig.holdNext("POST", kLinkResendPath);
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailNudge));
    EXPECT_EQ(screen.text("verify-nudge-text"), QStringLiteral("We've sent you a verification link."));
    // The registration page stores the address in the shared controller.
    auto controller = rig.registry().findOrNull<qm::AuthController>();
    ASSERT_TRUE(controller);
    controller->registeredEmail.set(kAddress);
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text("verify-nudge-text") ==
               QStringLiteral("We've sent a verification link to ada@quillmere.test.");
    }));
    EXPECT_FALSE(screen.find("verify-nudge-info"));
    rig.shots("nudge");

    ASSERT_TRUE(screen.click("verify-nudge-resend"));
    EXPECT_FALSE(screen.click("verify-nudge-resend"));
    rig.shots("nudge-busy");
    answer.open();
    ASSERT_TRUE(screen.waitFor("verify-nudge-info"));
    EXPECT_EQ(rig.shownText("verify-nudge-info"),
              QStringLiteral("If that account exists and is unverified, a new email is on its way."));
    const auto resends = rig.requests("POST", kLinkResendPath);
    ASSERT_EQ(resends.size(), 1u);
    EXPECT_EQ(bodyOf(resends[0]).value(QStringLiteral("email")).toString(), kAddress);
    rig.shots("nudge-resent");

    ASSERT_TRUE(screen.click("verify-nudge-login"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::login));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::login});
}

TEST_F(VerifyLinkScreen, WithoutAnAddressTheNudgeSendsNothingAndShowsNoErrors)
{
    ASSERT_TRUE(screen.open(qm::Routes::verifyEmailNudge));
    ASSERT_TRUE(screen.click("verify-nudge-resend"));
    screen.settle();
    EXPECT_EQ(rig.sent("POST", kLinkResendPath), 0u);

    rig.refuse("POST", kLinkResendPath, 500, "BOOM", "Mail is down.");
    rig.registry().find<qm::AuthController>()->registeredEmail.set(kAddress);
    ASSERT_TRUE(screen.click("verify-nudge-resend"));
    ASSERT_TRUE(rig.waitForSent("POST", kLinkResendPath, 1));
    ASSERT_TRUE(screen.waitUntil([&] { return !rig.busy("verify-nudge-resend"); }));
    EXPECT_FALSE(screen.find("verify-nudge-info"));
    EXPECT_TRUE(screen.find<QWidget>("verifyEmailNudgeView")->findChildren<QLabel*>().size() > 0);
    for (auto* label : screen.find<QWidget>("verifyEmailNudgeView")->findChildren<QLabel*>())
        EXPECT_NE(label->isVisible() ? label->text() : QString(), QStringLiteral("Mail is down."));
}

} // namespace
