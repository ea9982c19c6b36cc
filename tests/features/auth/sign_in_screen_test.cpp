// The sign-in page through the screen harness against the fake service's demo accounts: the
// checks before any request, the trimmed address and the password as typed, the server's and
// the network's sentences, the session-ended notice shown once, the device hand-over answers,
// the pending invite at 6 and 8 days, the offers after sign-in, the fingerprint way in, the
// e-mail-code link, the invite-link dialog, a second submit while one runs, and a keyring that
// asks for its password first.
#include "prompting_secure_store.h"
#include "sign_in_test_rig.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/features/auth/views/auth_message_banner.h"
#include "platform/state/overlays.h"
#include "qt_printers.h"
#include "widgets/qm_button.h"

#include <QVariantMap>

#include <chrono>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using qm::authtest::AuthScreenRig;
using qm::authtest::finishTask;
using qm::authtest::Handover;
using qm::authtest::kPassword;
using qm::authtest::kStudent;

const char* const kLoginPath = "/api/v1/auth/login";

QString bannerText(AuthScreenRig& rig)
{
    auto* banner = rig.screen.find<qm::AuthMessageBanner>(QStringLiteral("errorBanner"));
    return banner ? banner->message() : QString();
}

std::size_t loginRequests(AuthScreenRig& rig)
{
    return rig.screen.service().requestsTo("POST", kLoginPath).size();
}

TEST(SignInScreen, EmptyFieldsAskForBothAndSendNothing)
{
    AuthScreenRig rig;
    rig.auth->setSignInNotice(qm::AuthService::passwordChangedNotice);
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    ASSERT_TRUE(rig.screen.waitFor("login-info"));
    rig.shots(QStringLiteral("login-empty-with-notice"));

    struct Case
    {
        QString email, password;
    };
    for (const Case& c :
         {Case{QString(), kPassword}, Case{QStringLiteral("   "), kPassword}, Case{kStudent, QString()}}) {
        rig.fill("login-email", c.email);
        rig.fill("login-password", c.password);
        rig.enter("login-password");
        ASSERT_TRUE(rig.screen.waitFor("errorBanner")) << c.email.toStdString();
        EXPECT_EQ(bannerText(rig), qm::AuthController::emptySignInMessage);
        // The information line stays.
        EXPECT_EQ(rig.screen.text("login-info-text"), qm::AuthService::passwordChangedNotice);
    }
    ASSERT_TRUE(rig.screen.click("login-submit"));
    EXPECT_EQ(bannerText(rig), qm::AuthController::emptySignInMessage);
    EXPECT_EQ(loginRequests(rig), 0u);
    rig.shots(QStringLiteral("login-empty-fields"));
}

TEST(SignInScreen, AWrongPasswordShowsTheServersSentenceAndKeepsWhatWasTyped)
{
    AuthScreenRig rig;
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    rig.signIn(QStringLiteral("  ") + kStudent + QStringLiteral(" "), QStringLiteral(" demo-pass "));
    ASSERT_TRUE(
        rig.screen.waitUntil([&] { return bannerText(rig) == QStringLiteral("Wrong email or password."); }));
    const auto sent = rig.screen.service().requestsTo("POST", kLoginPath);
    ASSERT_EQ(sent.size(), 1u);
    // The address is trimmed, the password goes as typed.
    EXPECT_EQ(sent[0].json.object().value("email").toString(), kStudent);
    EXPECT_EQ(sent[0].json.object().value("password").toString(), QStringLiteral(" demo-pass "));
    EXPECT_EQ(rig.currentPath(), qm::Routes::login);
    EXPECT_EQ(rig.screen.find<qm::QMTextField>("login-password")->text(), QStringLiteral(" demo-pass "));
    EXPECT_FALSE(rig.screen.find<qm::QMButton>("login-submit")->busy());
    EXPECT_FALSE(rig.signedIn());
    rig.shots(QStringLiteral("login-wrong-password"));

    // No answer at all: the network sentence.
    // The network layer may resend once on a closed connection: every try is dropped.
    rig.screen.service().failNext("POST", kLoginPath, qm::test::Failure::drop(), 4);
    rig.signIn(kStudent, kPassword);
    ASSERT_TRUE(rig.screen.waitUntil([&] { return bannerText(rig) == qm::ApiError::networkMessage; }))
        << bannerText(rig).toStdString();
    EXPECT_EQ(rig.currentPath(), qm::Routes::login);
}

TEST(SignInScreen, ASignInLandsOnTheHomeFeed)
{
    AuthScreenRig rig;
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    rig.signIn(kStudent, kPassword);
    ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::homeFeed});
    EXPECT_TRUE(rig.signedIn());
    EXPECT_EQ(rig.auth->cachedUserId(), QStringLiteral("demo-student"));
    EXPECT_EQ(*rig.handoverAsked, 0); // no other account on the device
}

TEST(SignInScreen, ASecondSubmitWhileOneRunsIsIgnored)
{
    AuthScreenRig rig;
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    // The answer waits for the shots and the second tries.
    qm::test::FakeGate answer;
    rig.screen.service().failNext("POST", kLoginPath, qm::test::Failure::held(answer));
    rig.fill("login-email", kStudent);
    rig.fill("login-password", kPassword);
    rig.enter("login-password");
    ASSERT_TRUE(rig.screen.waitUntil([&] { return rig.screen.find<qm::QMButton>("login-submit")->busy(); }));
    ASSERT_TRUE(rig.screen.waitForAnimations()); // the fields' labels float into place
    rig.shots(QStringLiteral("login-busy"));
    rig.enter("login-password");
    rig.screen.click("login-submit"); // disabled while busy: the click does nothing
    ASSERT_NE(rig.controller(), nullptr) << "the sign-in ended before the second tries";
    rig.controller()->login(kStudent, kPassword);
    answer.open();
    ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
    EXPECT_EQ(loginRequests(rig), 1u);
}

TEST(SignInScreen, TheSessionEndedNoticeShowsOnce)
{
    AuthScreenRig rig;
    const QString notice = QStringLiteral("Your session expired. Please sign in again.");
    rig.auth->setSessionEndedNotice(notice);
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    ASSERT_TRUE(rig.screen.waitFor("errorBanner"));
    EXPECT_EQ(bannerText(rig), notice);
    rig.shots(QStringLiteral("login-session-ended"));

    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    rig.screen.settle();
    EXPECT_FALSE(rig.screen.find("errorBanner"));
}

TEST(SignInScreen, TheHandOverQuestionRefusedOrUnansweredLeavesTheNewAccountSignedOut)
{
    struct Case
    {
        Handover answer;
        bool error;
        QString text;
    };
    for (const Case& c : {Case{Handover::no, false, qm::AuthController::handoverRefusedMessage},
                          Case{Handover::unanswered, true, qm::AuthController::handoverUnansweredMessage}}) {
        AuthScreenRig rig;
        rig.otherAccountLeftData(2);
        *rig.handover = c.answer;
        ASSERT_TRUE(rig.screen.open(qm::Routes::login));
        rig.signIn(kStudent, kPassword);
        ASSERT_TRUE(
            rig.screen.waitUntil([&] { return !rig.controller()->busy.peek() && *rig.handoverAsked == 1; }));
        rig.screen.settle();
        EXPECT_EQ(rig.currentPath(), qm::Routes::login) << c.text.toStdString();
        if (c.error) {
            EXPECT_EQ(bannerText(rig), c.text);
            EXPECT_FALSE(rig.screen.find("login-info"));
        } else {
            EXPECT_EQ(rig.screen.text("login-info-text"), c.text);
            EXPECT_FALSE(rig.screen.find("errorBanner"));
        }
        // Signed out as on a refusal, and the page does not undo it.
        ASSERT_TRUE(rig.screen.waitUntil([&] { return !rig.signedIn(); })) << c.text.toStdString();
        EXPECT_FALSE(rig.auth->cachedProfile().peek().has_value());
        rig.shots(c.error ? QStringLiteral("login-handover-unanswered")
                          : QStringLiteral("login-handover-refused"));
    }

    // Answered yes: the device is handed over and the user lands.
    AuthScreenRig rig;
    rig.otherAccountLeftData(2);
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    rig.signIn(kStudent, kPassword);
    ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
    EXPECT_EQ(*rig.handoverAsked, 1);
}

TEST(SignInScreen, APendingInviteOpensWithinAWeekAndIsDroppedAfter)
{
    struct Case
    {
        std::chrono::hours age;
        bool opens;
    };
    const QString token = QStringLiteral("invite-token-42");
    for (const Case& c : {Case{24h * 6, true}, Case{24h * 8, false}}) {
        AuthScreenRig rig;
        finishTask(rig.invites->remember(token));
        rig.fakeClock.advance(c.age);
        ASSERT_TRUE(rig.screen.open(qm::Routes::login));
        rig.signIn(kStudent, kPassword);
        if (c.opens) {
            ASSERT_TRUE(rig.waitForPath(qm::Routes::groupJoinPath(token)));
            EXPECT_EQ(rig.stackPaths(),
                      (QStringList{qm::Routes::homeFeed, qm::Routes::groupJoinPath(token)}));
        } else {
            ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
            rig.screen.settle();
            EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::homeFeed});
        }
        // Taken either way.
        EXPECT_FALSE(rig.invites->take().has_value());
    }
}

TEST(SignInScreen, WithTheAppLockAvailableTheLockOfferFollowsAndNeverTheFingerprintOffer)
{
    AuthScreenRig rig({.lockSupported = true, .lockSwitchOn = true});
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    rig.signIn(kStudent, kPassword);
    ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return *rig.appLockOffers == 1; }));
    rig.screen.settle();
    EXPECT_FALSE(rig.screen.find("biometric-offer-dialog"));
    EXPECT_FALSE(rig.preference->hasBeenPrompted());
}

TEST(SignInScreen, TheFingerprintOfferIsMadeOncePerDeviceWhateverTheAnswer)
{
    AuthScreenRig rig;
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    rig.signIn(kStudent, kPassword);
    ASSERT_TRUE(rig.screen.waitFor("biometric-offer-dialog"));
    EXPECT_TRUE(rig.preference->hasBeenPrompted());
    EXPECT_EQ(*rig.appLockOffers, 0);
    rig.shots(QStringLiteral("login-fingerprint-offer"));
    ASSERT_TRUE(rig.screen.click("biometric-offer-not-now"));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return !rig.screen.find("biometric-offer-dialog"); }));
    EXPECT_FALSE(rig.preference->isEnabled());

    // Signed out and in again: no second offer.
    ASSERT_TRUE(finishTask(rig.auth->logout())->succeeded());
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    rig.signIn(kStudent, kPassword);
    ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
    rig.screen.settle();
    EXPECT_FALSE(rig.screen.find("biometric-offer-dialog"));
    EXPECT_EQ(rig.biometrics->reasons.size(), 0u);
}

TEST(SignInScreen, EnablingFingerprintUnlockConfirmsItFirst)
{
    AuthScreenRig rig;
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    rig.signIn(kStudent, kPassword);
    ASSERT_TRUE(rig.screen.waitFor("biometric-offer-dialog"));
    ASSERT_TRUE(rig.screen.click("biometric-offer-enable"));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return rig.preference->isEnabled(); }));
    EXPECT_EQ(rig.biometrics->reasons, std::vector<QString>{qm::BiometricService::confirmReason});
    ASSERT_TRUE(rig.screen.waitUntil([] {
        return qm::OverlayLayer::current()->currentNoticeText() ==
               QStringLiteral("Fingerprint unlock enabled");
    }));
    // The app's success notice: its title and its time.
    const auto enabled = qm::OverlayLayer::current()->currentNotice();
    ASSERT_TRUE(enabled);
    EXPECT_EQ(enabled->kind, qm::NoticeKind::Success);
    EXPECT_EQ(enabled->title, QStringLiteral("Success"));
    EXPECT_EQ(enabled->duration, qm::NoticeService::duration);

    // A failed confirmation leaves it off.
    AuthScreenRig other;
    other.biometrics->passes = false;
    ASSERT_TRUE(other.screen.open(qm::Routes::login));
    other.signIn(kStudent, kPassword);
    ASSERT_TRUE(other.screen.waitFor("biometric-offer-dialog"));
    ASSERT_TRUE(other.screen.click("biometric-offer-enable"));
    ASSERT_TRUE(other.screen.waitUntil([&] { return other.biometrics->reasons.size() == 1; }));
    other.screen.settle();
    EXPECT_FALSE(other.preference->isEnabled());
}

TEST(SignInScreen, NoOfferWhenTheSwitchIsOnButThePlatformHasNoLockOrHelloIsNotReady)
{
    {
        AuthScreenRig rig({.lockSupported = false, .lockSwitchOn = true});
        ASSERT_TRUE(rig.screen.open(qm::Routes::login));
        rig.signIn(kStudent, kPassword);
        ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
        rig.screen.settle();
        EXPECT_FALSE(rig.screen.find("biometric-offer-dialog"));
        EXPECT_EQ(*rig.appLockOffers, 0);
        EXPECT_FALSE(rig.preference->hasBeenPrompted());
    }
    AuthScreenRig rig;
    rig.biometrics->available = false;
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    rig.signIn(kStudent, kPassword);
    ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
    rig.screen.settle();
    EXPECT_FALSE(rig.screen.find("biometric-offer-dialog"));
    EXPECT_FALSE(rig.preference->hasBeenPrompted()); // asked again once Hello is set up
}

TEST(SignInScreen, TheFingerprintButtonNeedsTheSettingAStoredSessionAndHello)
{
    struct Case
    {
        const char* name;
        bool enabled, session, ready;
        bool shows;
    };
    for (const Case& c :
         {Case{"all", true, true, true, true}, Case{"setting off", false, true, true, false},
          Case{"no session", true, false, true, false}, Case{"hello not ready", true, true, false, false}}) {
        AuthScreenRig rig;
        if (c.enabled) finishTask(rig.preference->setEnabled(true));
        if (c.session) {
            ASSERT_TRUE(finishTask(rig.auth->login(kStudent, kPassword))->succeeded());
            rig.auth->lockSession();
        }
        rig.biometrics->available = c.ready;
        ASSERT_TRUE(rig.screen.open(qm::Routes::login));
        rig.screen.waitFor("login-biometric", 500);
        EXPECT_EQ(rig.screen.find("login-biometric") != nullptr, c.shows) << c.name;
        if (c.shows) rig.shots(QStringLiteral("login-fingerprint-button"));
    }
}

TEST(SignInScreen, UnlockingWithFingerprintLandsOrSaysTheSessionExpired)
{
    AuthScreenRig rig;
    finishTask(rig.preference->setEnabled(true));
    ASSERT_TRUE(finishTask(rig.auth->login(kStudent, kPassword))->succeeded());
    rig.auth->lockSession();
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    ASSERT_TRUE(rig.screen.waitFor("login-biometric"));

    // Cancelled: nothing said, still here.
    rig.biometrics->passes = false;
    ASSERT_TRUE(rig.screen.click("login-biometric"));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return rig.biometrics->reasons.size() == 1; }));
    rig.screen.settle();
    EXPECT_FALSE(rig.screen.find("errorBanner"));
    EXPECT_EQ(rig.biometrics->reasons[0], qm::BiometricService::signInReason);

    // The stored session went meanwhile.
    rig.biometrics->passes = true;
    finishTask(rig.tokens->clear());
    ASSERT_TRUE(rig.screen.click("login-biometric"));
    ASSERT_TRUE(rig.screen.waitUntil(
        [&] { return bannerText(rig) == qm::AuthController::savedSessionExpiredMessage; }));
    EXPECT_FALSE(rig.screen.find("login-biometric"));
    EXPECT_EQ(rig.currentPath(), qm::Routes::login);

    // With the session: straight to the home feed, no hand-over question, no offer.
    AuthScreenRig again;
    finishTask(again.preference->setEnabled(true));
    ASSERT_TRUE(finishTask(again.auth->login(kStudent, kPassword))->succeeded());
    ASSERT_TRUE(again.screen.open(qm::Routes::login));
    ASSERT_TRUE(again.screen.waitFor("login-biometric"));
    ASSERT_TRUE(again.screen.click("login-biometric"));
    ASSERT_TRUE(again.waitForPath(qm::Routes::homeFeed));
    EXPECT_EQ(*again.handoverAsked, 0);
    EXPECT_EQ(*again.appLockOffers, 0);
}

TEST(SignInScreen, ForgotPasswordShowsOnlyWhenTheServiceSendsCodes)
{
    {
        AuthScreenRig rig;
        rig.screen.service().json("GET", "/api/v1/auth/email-codes/available", 404,
                                  R"({"code":"NOT_FOUND"})");
        ASSERT_TRUE(rig.screen.open(qm::Routes::login));
        ASSERT_TRUE(rig.screen.waitUntil([&] {
            return !rig.screen.service().requestsTo("GET", "/api/v1/auth/email-codes/available").empty();
        }));
        rig.screen.settle();
        EXPECT_FALSE(rig.screen.find("login-forgot-password"));
    }
    AuthScreenRig rig;
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    ASSERT_TRUE(rig.screen.waitFor("login-forgot-password"));
    rig.shots(QStringLiteral("login-empty"));
    rig.fill("login-email", QStringLiteral("  ada@example.org "));
    ASSERT_TRUE(rig.screen.click("login-forgot-password"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::forgotPassword));
    const auto* route = rig.screen.navigator().currentRoute();
    EXPECT_EQ(route->arguments.toMap().value(QStringLiteral("email")).toString(),
                                             QStringLiteral("ada@example.org"));
}

TEST(SignInScreen, TheInviteLinkDialogKeepsBadLinksAndOpensGoodOnes)
{
    AuthScreenRig rig;
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    ASSERT_TRUE(rig.screen.click("invite-link-button"));
    ASSERT_TRUE(rig.screen.waitFor("invite-link-field"));

    // Blank: nothing, and no error.
    rig.fill("invite-link-field", QStringLiteral("   "));
    ASSERT_TRUE(rig.screen.click("invite-link-open"));
    rig.screen.settle();
    EXPECT_TRUE(rig.screen.find("invite-link-field"));
    EXPECT_FALSE(rig.screen.find("invite-link-error"));

    rig.fill("invite-link-field", QStringLiteral("https://example.org/nothing-here"));
    rig.enter("invite-link-field");
    ASSERT_TRUE(rig.screen.waitFor("invite-link-error"));
    EXPECT_EQ(rig.screen.text("invite-link-error"), qm::PendingInviteService::notAnInviteMessage);
    rig.shots(QStringLiteral("login-invite-link-error"));

    rig.fill("invite-link-field", QStringLiteral("https://quillmere.app/invite/Abc_def-123"));
    ASSERT_TRUE(rig.screen.click("invite-link-open"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::groupJoinPath(QStringLiteral("Abc_def-123"))));
    EXPECT_EQ(rig.stackPaths().size(), 2);
}

TEST(SignInScreen, RegistrationOpensAboveTheSignInPage)
{
    AuthScreenRig rig;
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    ASSERT_TRUE(rig.screen.click("login-register"));
    ASSERT_TRUE(rig.screen.waitFor("registerView"));
    EXPECT_EQ(rig.stackPaths(), (QStringList{qm::Routes::login, qm::Routes::register_}));
    EXPECT_FALSE(rig.screen.find("login-review-a-test")); // no review service in this build
}

TEST(SignInScreen, ReviewATestShowsWhenTheReviewServiceAnswersAndOpensTheReview)
{
    AuthScreenRig rig(qm::authtest::RigOptions{.review = true});
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    auto* button = rig.screen.waitFor<qm::QMButton>("login-review-a-test");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->iconKind(), qm::QMIconKind::presenter);
    rig.shots(QStringLiteral("login-review-a-test"));
    ASSERT_TRUE(rig.screen.click("login-review-a-test"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::review));
}

} // namespace

namespace {

// A first sign-in on a desktop whose keyring is new or locked: the desktop asks for the
// keyring's password while the sign-in waits; answering it signs in, refusing it says so.
TEST(SignInScreen, AFirstSignInWaitsForTheKeyringsPromptAndSaysSo)
{
    auto keyring = std::make_shared<qm::testing::PromptingSecureStore>();
    qm::authtest::RigOptions options;
    options.secureStore = keyring;
    AuthScreenRig rig(options);
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    rig.signIn(kStudent, kPassword);
    ASSERT_TRUE(rig.screen.waitUntil(
        [&] { return rig.screen.text("login-info-text") == qm::AuthController::keyringWaitMessage; }));
    EXPECT_TRUE(keyring->waitingForPrompt());
    EXPECT_TRUE(rig.screen.find<qm::QMButton>("login-submit")->busy());
    rig.shots(QStringLiteral("login-waiting-for-keyring"));

    keyring->unlock();
    ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
    EXPECT_TRUE(rig.signedIn());
    EXPECT_EQ(keyring->prompts(), 1);
}

TEST(SignInScreen, ARefusedKeyringPromptSaysTheKeyringDidNotUnlock)
{
    auto keyring = std::make_shared<qm::testing::PromptingSecureStore>();
    qm::authtest::RigOptions options;
    options.secureStore = keyring;
    AuthScreenRig rig(options);
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    rig.signIn(kStudent, kPassword);
    ASSERT_TRUE(rig.screen.waitUntil([&] { return keyring->waitingForPrompt(); }));
    keyring->refuse();
    ASSERT_TRUE(
        rig.screen.waitUntil([&] { return bannerText(rig) == qm::AuthController::keyringRefusedMessage; }))
        << bannerText(rig).toStdString();
    EXPECT_EQ(rig.currentPath(), qm::Routes::login);
    EXPECT_FALSE(rig.screen.find<qm::QMButton>("login-submit")->busy());
    EXPECT_TRUE(rig.screen.waitUntil(
        [&] { return rig.screen.text("login-info-text") != qm::AuthController::keyringWaitMessage; }))
        << "the waiting line goes with the prompt";
    EXPECT_FALSE(keyring->waitingForPrompt()) << "nothing asks again at once";
    EXPECT_EQ(keyring->prompts(), 1);
    rig.shots(QStringLiteral("login-keyring-refused"));
}

} // namespace
