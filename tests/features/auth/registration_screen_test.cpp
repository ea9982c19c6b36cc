// The registration page through the screen harness against the fake service: the empty-field
// check, the server's field errors in the server's order (cleared by the next submission), the
// way on to verification by code or by link, the demo account that can then sign in, the two
// ways back to the sign-in page, and a second submit while one runs.
#include "sign_in_test_rig.h"

#include "app/core/http/api_error_mapper.h"
#include "app/features/auth/views/auth_message_banner.h"
#include "qt_printers.h"
#include "widgets/qm_button.h"

#include <QVariantMap>

#include <chrono>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using qm::authtest::AuthScreenRig;
using qm::authtest::finishTask;

const char* const kRegisterPath = "/api/v1/auth/register";

qm::AuthMessageBanner* banner(AuthScreenRig& rig)
{
    return rig.screen.find<qm::AuthMessageBanner>(QStringLiteral("registerErrorBanner"));
}

void openRegistration(AuthScreenRig& rig)
{
    ASSERT_TRUE(rig.screen.open(qm::Routes::login));
    ASSERT_TRUE(rig.screen.push(qm::Routes::register_));
    ASSERT_TRUE(rig.screen.waitFor("registerView"));
}

void fillForm(AuthScreenRig& rig, const QString& name, const QString& email, const QString& password)
{
    rig.fill("register-name", name);
    rig.fill("register-email", email);
    rig.fill("register-password", password);
}

TEST(RegistrationScreen, AnEmptyFieldIsCaughtBeforeAnyRequest)
{
    AuthScreenRig rig;
    openRegistration(rig);
    rig.shots(QStringLiteral("register-empty"));
    struct Case
    {
        QString name, email, password;
    };
    for (const Case& c : {Case{QStringLiteral("   "), QStringLiteral("ada@example.org"), QStringLiteral("long-enough")},
             Case{QStringLiteral("Ada"), QStringLiteral("  "), QStringLiteral("long-enough")},
                                 Case{QStringLiteral("Ada"), QStringLiteral("ada@example.org"), QString()}}) {
        fillForm(rig, c.name, c.email, c.password);
        rig.enter("register-password");
        ASSERT_TRUE(banner(rig)) << c.name.toStdString() << c.email.toStdString();
        EXPECT_EQ(banner(rig)->message(), qm::AuthController::emptyRegistrationMessage);
    }
    EXPECT_TRUE(rig.screen.service().requestsTo("POST", kRegisterPath).empty());
    rig.shots(QStringLiteral("register-empty-fields"));
}

TEST(RegistrationScreen, TheServersFieldErrorsShowInItsOrderAndClearOnTheNextTry)
{
    AuthScreenRig rig;
    openRegistration(rig);
    // A password of spaces is sent as typed; the server refuses it and the malformed address.
    fillForm(rig, QStringLiteral(" Ada Lovelace "), QStringLiteral("not-an-address"), QStringLiteral("    "));
    ASSERT_TRUE(rig.screen.click("register-submit"));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return banner(rig) && !banner(rig)->fieldLines().isEmpty(); }));
    EXPECT_EQ(banner(rig)->message(), QStringLiteral("Please correct the highlighted fields."));
    EXPECT_EQ(banner(rig)->fieldLines(),
              (QStringList{QStringLiteral("email: Enter a valid email address."),
                                          QStringLiteral("password: Use at least 8 characters.")}));
    // The lines show once the banner has laid them out.
    EXPECT_TRUE(rig.screen.waitUntil([&] {
        return rig.screen.text("auth-field-error-1") ==
               QStringLiteral("password: Use at least 8 characters.");
    }));
    const auto sent = rig.screen.service().requestsTo("POST", kRegisterPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json.object().value("displayName").toString(), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(sent[0].json.object().value("password").toString(), QStringLiteral("    "));
    // The typed values stay.
    EXPECT_EQ(rig.screen.find<qm::QMTextField>("register-email")->text(), QStringLiteral("not-an-address"));
    rig.shots(QStringLiteral("register-field-errors"));

    // The server's order, not an alphabetical one, and a field refused twice shows both lines; the
    // next submission clears the lines first.
    rig.screen.service().failNext(
        "POST", kRegisterPath,
        qm::test::Failure::answer(qm::test::FakeResponse::error(400, "VALIDATION_FAILED", "Check the form.",
                                                                {{"password", "Too common."},
                                                                 {"displayName", "Too long."},
                                                                 {"password", "Add a digit."},
                                                                 {"email", "Already used."}})));
    qm::test::FakeGate second;
    rig.screen.service().failNext("POST", kRegisterPath, qm::test::Failure::held(second));
    ASSERT_TRUE(rig.screen.click("register-submit"));
    ASSERT_TRUE(
        rig.screen.waitUntil([&] { return banner(rig) && banner(rig)->message() == "Check the form."; }));
    EXPECT_EQ(
        banner(rig)->fieldLines(),
        (QStringList{QStringLiteral("password: Too common."),
                                    QStringLiteral("displayName: Too long."),
                                                   QStringLiteral("password: Add a digit."),
                                                                  QStringLiteral("email: Already used.")}));
    fillForm(rig, QStringLiteral("Ada"), QStringLiteral("ada.reg@example.org"),
                                                        QStringLiteral("long-enough"));
    ASSERT_TRUE(rig.screen.click("register-submit"));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return rig.controller()->busy.peek(); }));
    EXPECT_FALSE(banner(rig));                 // cleared while the new request runs
    ASSERT_TRUE(rig.screen.waitForAnimations()); // the fields' labels float into place
    rig.shots(QStringLiteral("register-busy"));
    second.open();
    ASSERT_TRUE(rig.waitForPath(qm::Routes::verifyEmailCode));
}

TEST(RegistrationScreen, ASuccessGoesOnToTheCodeAndTheNewAccountCanSignIn)
{
    AuthScreenRig rig;
    openRegistration(rig);
    fillForm(rig, QStringLiteral("Grace Hopper"), QStringLiteral(" Grace@Example.org "),
                                                                 QStringLiteral("compilers!"));
    rig.enter("register-password");
    ASSERT_TRUE(rig.waitForPath(qm::Routes::verifyEmailCode));
    EXPECT_EQ(rig.stackPaths(),
              (QStringList{qm::Routes::login, qm::Routes::register_, qm::Routes::verifyEmailCode}));
    const auto* route = rig.screen.navigator().currentRoute();
    EXPECT_EQ(route->arguments.toMap().value(QStringLiteral("email")).toString(),
                                             QStringLiteral("Grace@Example.org"));
    EXPECT_EQ(rig.controller()->registeredEmail.peek(), QStringLiteral("Grace@Example.org"));
    EXPECT_FALSE(rig.signedIn()); // registration signs nobody in

    // The demo keeps the account: it signs in, waiting for verification.
    ASSERT_TRUE(finishTask(
        rig.auth->login(QStringLiteral("grace@example.org"), QStringLiteral("compilers!")))->succeeded());
    auto me = finishTask(rig.auth->fetchMe(false));
    ASSERT_TRUE(me->succeeded());
    EXPECT_EQ(me->value->status, QStringLiteral("PENDING_VERIFICATION"));
    EXPECT_EQ(me->value->displayName, QStringLiteral("Grace Hopper"));

    // The same address again: taken.
    ASSERT_TRUE(rig.screen.open(qm::Routes::register_));
    fillForm(rig, QStringLiteral("Grace"), QStringLiteral("grace@example.org"), QStringLiteral("compilers!"));
    rig.enter("register-password");
    ASSERT_TRUE(rig.screen.waitUntil([&] { return banner(rig) != nullptr; }));
    EXPECT_EQ(banner(rig)->message(), QStringLiteral("An account with this email already exists."));
}

TEST(RegistrationScreen, WithoutEmailCodesTheLinkPageFollows)
{
    AuthScreenRig rig;
    rig.screen.service().json("GET", "/api/v1/auth/email-codes/available", 404, R"({"code":"NOT_FOUND"})");
    openRegistration(rig);
    fillForm(rig, QStringLiteral("Alan"), QStringLiteral("alan@example.org"),
                                                         QStringLiteral("enigma-machine"));
    ASSERT_TRUE(rig.screen.click("register-submit"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::verifyEmailNudge));
    EXPECT_EQ(rig.controller()->registeredEmail.peek(), QStringLiteral("alan@example.org"));
}

TEST(RegistrationScreen, ASecondSubmitWhileOneRunsIsIgnored)
{
    AuthScreenRig rig;
    openRegistration(rig);
    qm::test::FakeGate registered;
    rig.screen.service().failNext("POST", kRegisterPath, qm::test::Failure::held(registered));
    fillForm(rig, QStringLiteral("Edsger"), QStringLiteral("edsger@example.org"),
                                                           QStringLiteral("goto-harmful"));
    rig.enter("register-password");
    ASSERT_TRUE(
        rig.screen.waitUntil([&] { return rig.screen.find<qm::QMButton>("register-submit")->busy(); }));
    ASSERT_TRUE(registered.waitForHeld());
    rig.enter("register-password");
    rig.screen.click("register-submit");
    registered.open();
    ASSERT_TRUE(rig.waitForPath(qm::Routes::verifyEmailCode));
    EXPECT_EQ(rig.screen.service().requestsTo("POST", kRegisterPath).size(), 1u);
}

TEST(RegistrationScreen, BothWaysBackLeadToTheSignInPage)
{
    AuthScreenRig rig;
    openRegistration(rig);
    ASSERT_TRUE(rig.screen.click("register-back"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::login));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::login});
    ASSERT_TRUE(rig.screen.waitFor("loginView"));

    ASSERT_TRUE(rig.screen.push(qm::Routes::register_));
    ASSERT_TRUE(rig.screen.click("register-login"));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return rig.screen.find("loginView") != nullptr; }));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::login});

    // Opened on its own (a link), its back button still finds the sign-in page.
    ASSERT_TRUE(rig.screen.open(qm::Routes::register_));
    ASSERT_TRUE(rig.screen.click("register-back"));
    ASSERT_TRUE(rig.screen.waitFor("loginView"));
    EXPECT_EQ(rig.stackPaths(), QStringList{qm::Routes::login});
}

} // namespace
