// The home feed's verification card: who it is offered to, the reminder hidden for a week per
// account (3 days later still hidden, 8 days later back), "Send code" (once, on to the code page
// as a signed-in user, or its failure inside the card) and "Later".
#include "code_screen_rig.h"

#include "app/core/deep_links/session_warmup_service.h"
#include "qt_printers.h"

#include <QDateTime>

namespace {

using qm::recoverytest::bodyOf;
using qm::recoverytest::CodeScreenRig;

const char* const kCardMePath = "/api/v1/users/me";
const char* const kCodesPath = "/api/v1/auth/email-codes/available";
const char* const kCardResendPath = "/api/v1/auth/verify-email/resend";
const QString kUserId = QStringLiteral("u-ada");
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

std::string profileJson(const char* status, bool withId = true, bool withEmail = true)
{
    std::string json = R"({"displayName":"Ada","status":")" + std::string(status) + "\"";
    if (withId) json += R"(,"id":"u-ada")";
    if (withEmail) json += R"(,"email":"ada@quillmere.test")";
    return json + "}";
}

class VerifyCard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.answer("GET", kCardMePath, 200, profileJson("PENDING_VERIFICATION"));
        rig.answer("GET", kCodesPath, 204);
        rig.answer("POST", kCardResendPath, 204);
    }

    // Opens the home feed and waits until the card has decided (its two reads are done).
    bool openHome()
    {
        rig.screen.service().clearRequests();
        rig.auth->lockSession(); // forget a profile read by an earlier page
        if (!screen.open(qm::Routes::homeFeed)) return false;
        if (!screen.waitFor("home-rest")) return false;
        screen.settle();
        return rig.waitForSent("GET", kCardMePath, 1) && settleReads();
    }
    bool settleReads()
    {
        // The codes check follows the profile when the profile passes; give it its turn.
        for (int i = 0; i < 20; ++i)
            screen.settle();
        return true;
    }
    bool cardShows() { return screen.find("home-verify-email-card") != nullptr; }

    CodeScreenRig rig;
    qm::test::ScreenHarness& screen = rig.screen;
};

TEST_F(VerifyCard, ShowsForAnUnverifiedAddressWhileCodesAreSent)
{
    ASSERT_TRUE(openHome());
    ASSERT_TRUE(screen.waitFor("home-verify-email-card"));
    EXPECT_EQ(screen.text("home-verify-email-text"),
              QStringLiteral("So you can get back in if you ever forget your password. We'll send a code to "
                             "ada@quillmere.test."));
    EXPECT_FALSE(screen.find("home-verify-email-error"));
    // The profile was read without binding the device's data to the account.
    EXPECT_EQ(rig.sent("GET", kCodesPath), 1u);
    rig.shots("card");
}

TEST_F(VerifyCard, IsNotOfferedWhenAnyConditionFails)
{
    struct Case
    {
        const char* name;
        std::string profile;
        int codesStatus;
        int profileStatus = 200;
    };
    const Case cases[] = {
        {"verified", profileJson("ACTIVE"), 204},
        {"no status", R"({"id":"u-ada","email":"ada@quillmere.test"})", 204},
        {"no e-mail", profileJson("PENDING_VERIFICATION", true, false), 204},
        {"no id", profileJson("PENDING_VERIFICATION", false, true), 204},
        {"codes not sent", profileJson("PENDING_VERIFICATION"), 404},
        {"codes answer 200", profileJson("PENDING_VERIFICATION"), 200},
        {"profile fails", "{}", 204, 500},
    };
    for (const Case& c : cases) {
        if (c.profileStatus == 200)
            rig.answer("GET", kCardMePath, 200, c.profile);
        else
            rig.refuse("GET", kCardMePath, c.profileStatus, "BOOM", "Down.");
        if (c.codesStatus == 204)
            rig.answer("GET", kCodesPath, 204);
        else
            rig.answer("GET", kCodesPath, c.codesStatus, "{}");
        ASSERT_TRUE(openHome()) << c.name;
        EXPECT_FALSE(cardShows()) << c.name;
    }
}

TEST_F(VerifyCard, LaterHidesItForAWeekForThatAccountOnly)
{
    ASSERT_TRUE(openHome());
    ASSERT_TRUE(screen.waitFor("home-verify-email-card"));
    ASSERT_TRUE(screen.click("home-verify-email-later"));
    ASSERT_TRUE(screen.waitUntil([&] { return !cardShows(); }));
    ASSERT_TRUE(screen.waitUntil([&] { return rig.reminders->isHidden(kUserId); }));
    const QString stored = rig.box->get(QStringLiteral("verifyReminderHiddenUntil:u-ada")).toString();
    const QDateTime until = QDateTime::fromString(stored, Qt::ISODateWithMs);
    ASSERT_TRUE(until.isValid()) << stored.toStdString();
    EXPECT_EQ(until.toMSecsSinceEpoch(), screen.clock().nowMs() + 7 * kDayMs);

    rig.screen.fakeClock()->advance(std::chrono::milliseconds(3 * kDayMs));
    ASSERT_TRUE(openHome());
    EXPECT_FALSE(cardShows()); // hidden 3 days ago
    rig.screen.fakeClock()->advance(std::chrono::milliseconds(5 * kDayMs));
    ASSERT_TRUE(openHome());
    EXPECT_TRUE(screen.waitFor("home-verify-email-card")); // hidden 8 days ago

    // Another account on the device is not hidden by Ada's "Later".
    EXPECT_FALSE(rig.reminders->isHidden(QStringLiteral("u-grace")));
}

TEST_F(VerifyCard, SendCodeAsksOnceAndOpensTheCodePageAsASignedInUser)
{
    auto answer = rig.holdNext("POST", kCardResendPath);
    ASSERT_TRUE(openHome());
    ASSERT_TRUE(screen.waitFor("home-verify-email-card"));
    ASSERT_TRUE(screen.click("home-verify-email-send"));
    EXPECT_FALSE(screen.click("home-verify-email-send"));
    rig.shots("card-sending");
    answer.open();
    ASSERT_TRUE(rig.waitForPath(qm::Routes::verifyEmailCode));
    EXPECT_EQ(rig.stackPaths(), (QStringList{qm::Routes::homeFeed, qm::Routes::verifyEmailCode}));
    const auto sent = rig.requests("POST", kCardResendPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bodyOf(sent[0]).value(QStringLiteral("email")).toString(),
                                    QStringLiteral("ada@quillmere.test"));
    // The code page knows the address and that a signed-in user opened it.
    ASSERT_TRUE(screen.waitFor("verify-code-lead"));
    EXPECT_EQ(screen.text("verify-code-later"), QStringLiteral("Not now"));
    ASSERT_TRUE(screen.click("verify-code-later"));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
}

TEST_F(VerifyCard, AFailedSendShowsItsSentenceInsideTheCard)
{
    rig.refuse("POST", kCardResendPath, 429, "RATE_LIMITED", "Too many codes. Try again in a few minutes.");
    ASSERT_TRUE(openHome());
    ASSERT_TRUE(screen.waitFor("home-verify-email-card"));
    ASSERT_TRUE(screen.click("home-verify-email-send"));
    ASSERT_TRUE(screen.waitFor("home-verify-email-error"));
    EXPECT_EQ(screen.text("home-verify-email-error"),
              QStringLiteral("Too many codes. Try again in a few minutes."));
    EXPECT_TRUE(cardShows());
    EXPECT_EQ(rig.currentPath(), qm::Routes::homeFeed);
    rig.shots("card-error");
}

TEST_F(VerifyCard, ACachedProfileIsUsedWithoutReadingItAgain)
{
    auto read = qm::recoverytest::finishTask(rig.auth->fetchMe(false));
    ASSERT_TRUE(read->succeeded());
    rig.screen.service().clearRequests();
    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    ASSERT_TRUE(screen.waitFor("home-verify-email-card"));
    EXPECT_EQ(rig.sent("GET", kCardMePath), 0u);
}

TEST(VerifyCardWidget, DrawsNothingWithoutItsController)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* card = new qm::VerifyEmailCard(std::shared_ptr<qm::VerifyEmailCardController>{});
    column->addWidget(card);
    page.show();
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(card->controller(), nullptr);
}

} // namespace
