// The chat policy's versions over the demo service: the overview and its pages of versions, the
// editor's checks (UTF-16 lengths, blanks), the preview, one publication at a time, the
// server's field errors, and who may see the page (decided once the profile is known).
#include "app/features/admin_console/controllers/chat_policy_admin_controller.h"
#include "console_rig.h"

#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::ChatPolicyAdminController;
using qm::test::ConsoleScreens;
using qm::test::Failure;
using qm::test::SupervisorConsoleScreens;

TEST(ChatPolicyChecks, LengthsAreCountedInUtf16UnitsAfterTrimming)
{
    EXPECT_FALSE(ChatPolicyAdminController::partProblem(QString(10000, u'a')));
    EXPECT_EQ(ChatPolicyAdminController::partProblem(QString(10001, u'a')),
              std::optional<QString>(u"At most 10,000 characters (this has 10,001)."_s));
    EXPECT_FALSE(ChatPolicyAdminController::partProblem(u"  "_s + QString(10000, u'a') + u"\n\n"_s));
    const QString emoji = u"\U0001F600"_s; // two units
    EXPECT_FALSE(ChatPolicyAdminController::partProblem(emoji.repeated(5000)));
    EXPECT_TRUE(ChatPolicyAdminController::partProblem(emoji.repeated(5000) + u"a"_s));
    EXPECT_EQ(ChatPolicyAdminController::partProblem(u" \t\n "_s),
              std::optional<QString>(u"Write this part. Every version has all three."_s));
    EXPECT_EQ(ChatPolicyAdminController::agreedText(1), u"1 agreed"_s);
    EXPECT_EQ(ChatPolicyAdminController::agreedText(1234), u"1,234 agreed"_s);
    EXPECT_EQ(ChatPolicyAdminController::agreedText(std::nullopt), u"0 agreed"_s);
}

TEST(ChatPolicyChecks, APublishedVersionNamesItsDayMonthAndYear)
{
    qm::api::ChatPolicyVersionDto version;
    version.publishedAt = qm::api::Instant::fromCivil(QDate::currentDate().year(), 3, 5, 12);
    version.publishedByName = u"Sam Staff"_s;
    // The year shows in the present year too.
    EXPECT_EQ(ChatPolicyAdminController::publishedLine(version),
              u"Published 5 Mar "_s + QString::number(QDate::currentDate().year()) + u" by Sam Staff"_s);
    version.publishedAt.reset();
    version.publishedByName.reset();
    EXPECT_EQ(ChatPolicyAdminController::publishedLine(version), u"at launch"_s);
}

TEST_F(ConsoleScreens, TheOverviewPagesThroughEveryVersion)
{
    ASSERT_TRUE(screen.open(u"/home/admin/chat-policy"_s));
    ASSERT_TRUE(screen.waitFor("chat-policy-heading"));
    EXPECT_EQ(screen.text("chat-policy-heading"), u"Version 45, as everyone reads it"_s);
    EXPECT_EQ(screen.text("chat-policy-agreed-45"), u"1,234 agreed"_s);
    EXPECT_EQ(screen.text("chat-policy-agreed-44"), u"1 agreed"_s);
    shots(u"chat-policy-overview"_s);
    auto c = screen.registry().find<ChatPolicyAdminController>();
    EXPECT_EQ(c->versions.peek().size(), 20u);
    ASSERT_TRUE(clickShown(u"chat-policy-older"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->versions.peek().size() == 40u; }));
    EXPECT_TRUE(screen.find("chat-policy-older"));
    ASSERT_TRUE(clickShown(u"chat-policy-older"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->versions.peek().size() == 45u; }));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("chat-policy-older"); }));
    EXPECT_EQ(c->versions.peek().back().version, std::optional<qint64>(1));
}

TEST_F(ConsoleScreens, TheEditorChecksEachPartAndPublishesOnce)
{
    ASSERT_TRUE(screen.open(u"/home/admin/chat-policy"_s));
    ASSERT_TRUE(clickShown(u"chat-policy-new-version"_s));
    ASSERT_TRUE(screen.waitFor("chat-policy-editor"));
    EXPECT_EQ(screen.text("chat-policy-next"), u"Version 46"_s);
    auto c = screen.registry().find<ChatPolicyAdminController>();
    EXPECT_TRUE(c->purpose.peek().startsWith(u"Chat is for"_s)); // a copy of the current version

    c->togglePreview();
    ASSERT_TRUE(screen.waitFor("chat-policy-preview"));
    shots(u"chat-policy-preview"_s);
    c->offLimits.set(u"   "_s);
    c->consequences.set(QString(10001, u'x'));
    EXPECT_FALSE(c->publish());
    EXPECT_FALSE(c->preview.peek()); // back to writing, so the messages show
    ASSERT_TRUE(screen.waitFor("chat-policy-off-limits-error"));
    EXPECT_EQ(screen.text("chat-policy-off-limits-error"),
              u"Write this part. Every version has all three."_s);
    EXPECT_EQ(screen.text("chat-policy-consequences-error"),
              u"At most 10,000 characters (this has 10,001)."_s);
    EXPECT_FALSE(screen.find("chat-policy-purpose-error"));
    // The counters count what the check counts: blanks alone are nothing.
    EXPECT_EQ(screen.text("chat-policy-off-limits-count"), u"0 / 10,000"_s);
    EXPECT_EQ(screen.text("chat-policy-consequences-count"), u"10,001 / 10,000"_s);
    shots(u"chat-policy-editor-errors"_s);

    c->offLimits.set(u"No insults."_s);
    c->consequences.set(u"  A warning, then a mute.  "_s);
    qm::test::FakeGate published;
    screen.service().failNext("POST", "/api/v1/admin/chat-policy", Failure::held(published));
    EXPECT_TRUE(c->publish());
    EXPECT_FALSE(c->publish());
    published.open();
    ASSERT_TRUE(waitForNotice(u"Version 46 published. Everyone will be asked to agree again."_s));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/admin/chat-policy");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json.object().value("consequences").toString(), u"A warning, then a mute."_s);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("chat-policy-heading") == u"Version 46, as everyone reads it"_s; }));
    EXPECT_FALSE(screen.find("chat-policy-editor"));
}

TEST_F(ConsoleScreens, TheServersFieldErrorsStandUnderTheirParts)
{
    ASSERT_TRUE(screen.open(u"/home/admin/chat-policy"_s));
    ASSERT_TRUE(clickShown(u"chat-policy-new-version"_s));
    auto c = screen.registry().find<ChatPolicyAdminController>();
    screen.service().route("POST", "/api/v1/admin/chat-policy", [](const qm::test::FakeRequest&) {
        return qm::test::FakeResponse::error(400, "VALIDATION_ERROR", "The policy is not complete.",
                                             {qm::test::FakeFieldError{"purpose", "Say what chat is for."}});
    });
    c->preview.set(true);
    ASSERT_TRUE(c->publish());
    ASSERT_TRUE(waitForNotice(u"The policy is not complete."_s));
    ASSERT_TRUE(screen.waitFor("chat-policy-purpose-error"));
    EXPECT_EQ(screen.text("chat-policy-purpose-error"), u"Say what chat is for."_s);
    EXPECT_FALSE(c->preview.peek());
    EXPECT_TRUE(c->editing.peek()); // the typed text stays in the editor
}

TEST_F(ConsoleScreens, PublishingAsksFirst)
{
    ASSERT_TRUE(screen.open(u"/home/admin/chat-policy"_s));
    ASSERT_TRUE(clickShown(u"chat-policy-new-version"_s));
    ASSERT_TRUE(clickShown(u"chat-policy-publish"_s));
    ASSERT_TRUE(screen.waitFor("dialog-cancel"));
    ASSERT_TRUE(screen.click("dialog-cancel"));
    screen.settle();
    EXPECT_EQ(requestsTo("POST", "/api/v1/admin/chat-policy"), 0u);
    ASSERT_TRUE(clickShown(u"chat-policy-publish"_s));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.service().waitForRequestTo("POST", "/api/v1/admin/chat-policy"));
}

TEST_F(SupervisorConsoleScreens, OnlyAnAdministratorSeesThePolicy)
{
    ASSERT_TRUE(screen.open(u"/home/admin/chat-policy"_s));
    ASSERT_TRUE(screen.waitFor("chat-policy-admin-empty"));
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/chat-policy"), 0u);
    shots(u"chat-policy-lock"_s);
}

// An administrator who opens the page before the profile was read.
class EarlyConsoleScreens : public ConsoleScreens
{
protected:
    bool signedInKnown() const override { return false; }
};

TEST_F(EarlyConsoleScreens, TheProfileIsReadBeforeDecidingWhoMaySee)
{
    ASSERT_TRUE(screen.open(u"/home/admin/chat-policy"_s));
    ASSERT_TRUE(screen.waitFor("chat-policy-heading"));
    EXPECT_EQ(requestsTo("GET", "/api/v1/users/me"), 1u);
    EXPECT_FALSE(screen.find("chat-policy-admin-empty"));
}

} // namespace
