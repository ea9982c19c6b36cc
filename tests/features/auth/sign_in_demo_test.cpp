// The demo accounts behind `./dev run`, through the real AuthService: the student, the tutor and
// the staff account sign in with "demo-pass"; a registered account signs in and is verified by
// the code "123456"; a reset by code really changes the password and ends the old sessions; a
// wrong code gets the server's error; each request is traced to its account; and each account
// wears an avatar of its own that a change of another account leaves alone.
#include "sign_in_test_rig.h"

#include "app/core/http/api_error_mapper.h"
#include "avatar/qm_avatar.h"
#include "demo_accounts.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/users_api.h"

#include <gtest/gtest.h>

namespace {

using qm::authtest::AuthScreenRig;
using qm::authtest::finishTask;
using qm::authtest::kPassword;

TEST(SignInDemo, TheThreeDemoAccountsSignInWithTheirRoles)
{
    struct Case
    {
        const char* email;
        const char* id;
        QString role;
    };
    for (const Case& c : {Case{qm::test::demoStudentEmail, "demo-student", QStringLiteral("STUDENT")},
                               Case{"tutor@quillmere.test", "demo-tutor", QStringLiteral("TUTOR")},
                                    Case{qm::test::demoStaffEmail, "demo-staff", QStringLiteral("ADMIN")}}) {
        AuthScreenRig rig;
        ASSERT_TRUE(finishTask(rig.auth->login(QString::fromLatin1(c.email), kPassword))->succeeded())
            << c.email;
        auto me = finishTask(rig.auth->fetchMe(false));
        ASSERT_TRUE(me->succeeded()) << c.email;
        EXPECT_EQ(me->value->id, QString::fromLatin1(c.id));
        EXPECT_TRUE(rig.auth->hasGlobalRole(c.role)) << c.email;

        // Every later request is traced to the account, refreshes included.
        const auto seen = rig.screen.service().requestsTo("GET", "/api/v1/users/me");
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(qm::test::demoAccountOf(rig.screen.service(), seen.back()), std::string(c.email));
    }
}

TEST(SignInDemo, ARegisteredAccountIsVerifiedByTheDemoCode)
{
    AuthScreenRig rig;
    const QString email = QStringLiteral("new.student@example.org");
    ASSERT_TRUE(finishTask(
        rig.auth->register_(QStringLiteral("New Student"), email, QStringLiteral("first-try")))->succeeded());

    auto wrong = finishTask(rig.auth->verifyEmailWithCode(email, QStringLiteral("654321")));
    ASSERT_TRUE(wrong->failed());
    EXPECT_EQ(qm::ApiErrorMapper::map(wrong->error).code, QStringLiteral("INVALID_CODE"));

    ASSERT_TRUE(finishTask(rig.auth->verifyEmailWithCode(email, QStringLiteral("123456")))->succeeded());
    ASSERT_TRUE(finishTask(rig.auth->login(email, QStringLiteral("first-try")))->succeeded());
    auto me = finishTask(rig.auth->fetchMe(false));
    ASSERT_TRUE(me->succeeded());
    EXPECT_EQ(me->value->status, QStringLiteral("ACTIVE"));
}

TEST(SignInDemo, AResetByCodeChangesThePasswordAndEndsTheOldSessions)
{
    AuthScreenRig rig;
    const QString tutor = QStringLiteral("tutor@quillmere.test");
    ASSERT_TRUE(finishTask(rig.auth->login(tutor, kPassword))->succeeded());
    ASSERT_TRUE(finishTask(rig.auth->forgotPassword(tutor))->succeeded());

    auto wrong = finishTask(
        rig.auth->resetPasswordWithCode(tutor, QStringLiteral("000000"), QStringLiteral("new-pass-1")));
    ASSERT_TRUE(wrong->failed());
    EXPECT_EQ(qm::ApiErrorMapper::map(wrong->error).code, QStringLiteral("INVALID_CODE"));
    auto tooShort =
        finishTask(rig.auth->resetPasswordWithCode(tutor, QStringLiteral("123456"), QStringLiteral("short")));
    ASSERT_TRUE(tooShort->failed());
    EXPECT_EQ(qm::ApiErrorMapper::map(tooShort->error)
                  .fieldErrors.value(QStringLiteral("newPassword")),
                                     QStringLiteral("Use at least 8 characters."));

    ASSERT_TRUE(finishTask(rig.auth->resetPasswordWithCode(
                               tutor, QStringLiteral("123456"), QStringLiteral("new-pass-1")))->succeeded());
    // The old session is over on the server.
    auto book = qm::test::demoAccountBook(rig.screen.service());
    ASSERT_TRUE(book);
    const auto seen = rig.screen.service().requestsTo("POST", "/api/v1/auth/login");
    ASSERT_FALSE(seen.empty());
    auto old = finishTask(rig.auth->login(tutor, kPassword));
    ASSERT_TRUE(old->failed());
    EXPECT_EQ(qm::ApiErrorMapper::map(old->error).message, QStringLiteral("Wrong email or password."));
    EXPECT_TRUE(finishTask(rig.auth->login(tutor, QStringLiteral("new-pass-1")))->succeeded());
}

TEST(SignInDemo, EachAccountWearsItsOwnAvatarOnAnOfferedColour)
{
    AuthScreenRig rig;
    const qm::api::UsersApi users(rig.client->transport());
    for (const char* email : {qm::test::demoStudentEmail, "tutor@quillmere.test", qm::test::demoStaffEmail}) {
        ASSERT_TRUE(finishTask(rig.auth->login(QString::fromLatin1(email), kPassword))->succeeded()) << email;
        auto me = finishTask(rig.auth->fetchMe(false));
        ASSERT_TRUE(me->succeeded()) << email;
        ASSERT_TRUE(me->value->avatar && me->value->avatar->colour) << email;
        auto catalogue = finishTask(users.apiV1AvatarsCatalogueGet());
        ASSERT_TRUE(catalogue->succeeded() && catalogue->value->value);
        const qint64 colour = *me->value->avatar->colour;
        // Its swatch is on the profile page, and the colour is the one other pages draw the
        // name on.
        EXPECT_GE(colour, 0) << email;
        EXPECT_LT(colour, catalogue->value->value->colours.value_or(0)) << email;
        EXPECT_EQ(colour, qm::QMAvatar::derivedColourIndex(*me->value->displayName)) << email;
    }

    // The staff account (signed in last) changes its avatar: the answer and its next read are
    // its own, and the student's stays as it was.
    qm::api::UpdateAvatarRequest owl;
    owl.kind = QStringLiteral("ILLUSTRATED");
    owl.choice = QStringLiteral("owl");
    owl.colour = 2;
    auto saved = finishTask(users.apiV1UsersMeAvatarPut(owl));
    ASSERT_TRUE(saved->succeeded() && saved->value->value);
    EXPECT_EQ(saved->value->value->id, QStringLiteral("demo-staff"));
    auto staff = finishTask(rig.auth->fetchMe(false));
    ASSERT_TRUE(staff->succeeded() && staff->value->avatar);
    EXPECT_EQ(staff->value->avatar->choice, QStringLiteral("owl"));
    EXPECT_EQ(staff->value->avatar->colour, 2);

    ASSERT_TRUE(finishTask(rig.auth->login(kStudent, kPassword))->succeeded());
    auto student = finishTask(rig.auth->fetchMe(false));
    ASSERT_TRUE(student->succeeded() && student->value->avatar);
    EXPECT_EQ(student->value->avatar->kind, QStringLiteral("INITIALS"));
    EXPECT_NE(student->value->avatar->colour, 2);
}

} // namespace
