// The chat-policy page through the screen harness: asked to agree by the gate (reading to the
// end, a stale acceptance, back declining once, no policy published), a short policy, and the
// page opened to read. Shots under shots/chat/.
#include "app/core/navigation/routes.h"
#include "app/features/chat/controllers/chat_policy_controller.h"
#include "app/features/chat/views/chat_policy_view.h"
#include "app/routes/route_guards.h"
#include "chat_pages_fixture.h"
#include "demo_data.h"
#include "demo_time.h"
#include "unguarded_routes.h"

#include <QJsonDocument>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimeZone>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

class ChatPolicyPage : public qm::test::ChatPages
{
protected:
    qm::ChatPolicyController* policyPage()
    {
        auto* v = view<qm::ChatPolicyView>();
        return v ? &v->controller() : nullptr;
    }

    // Asks the gate, as a chat route would, and waits for the loaded prompt.
    std::shared_ptr<qm::testing::TaskProbe<bool>> askToAgree()
    {
        auto answer = qm::testing::watch(keeper->ensureAccepted());
        EXPECT_TRUE(screen.waitUntil([&] {
            auto* c = policyPage();
            return c && !c->loading.peek() && c->policy.peek() && screen.find(u"chat-policy-agree"_s);
        }));
        if (auto* c = policyPage()) c->notices = recordNotices();
        return answer;
    }

    void scrollToEnd()
    {
        QScrollBar* bar = view<qm::ChatPolicyView>()->text()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }

    void policyAnswers(const QJsonObject& policy)
    {
        screen.service().json("GET", "/api/v1/chat/policy", 200,
                              QJsonDocument(policy).toJson().toStdString());
    }
};

} // namespace

TEST_F(ChatPolicyPage, AgreeingNeedsTheEndAndAStaleAnswerAsksForTheNewVersion)
{
    qm::test::setDemoSwitch(screen.service(), qm::test::demoSwitchChatPolicyUpdatedWhileRead, true);
    auto answer = askToAgree();
    auto* c = policyPage();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->policy.peek()->version, 45);
    screen.settle();
    EXPECT_FALSE(c->readToEnd.peek());
    EXPECT_FALSE(screen.find(u"chat-policy-agree"_s)->isEnabled()) << "a long policy is not read yet";
    EXPECT_TRUE(screen.find(u"chat-policy-hint"_s));
    // Version 45 came out four weeks before the demo started.
    EXPECT_EQ(screen.text(u"chat-policy-version"_s),
              u"Version 45 · updated "_s +
                  qm::test::demo::demoStart().date().addDays(-28).toString(u"d MMM yyyy"_s));
    EXPECT_FALSE(screen.find(u"chat-policy-agreed"_s)) << "the agreement line is for reading only";
    screen.shotSet(u"chat/policy-prompt"_s);

    scrollToEnd();
    ASSERT_TRUE(screen.waitForEnabled(u"chat-policy-agree"_s));
    EXPECT_FALSE(screen.find(u"chat-policy-hint"_s));
    screen.shotSet(u"chat/policy-prompt-read"_s);

    // The first acceptance is too late: version 46 was published meanwhile.
    ASSERT_TRUE(screen.click(u"chat-policy-agree"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->updatedWhileReading.peek(); }));
    EXPECT_EQ(c->policy.peek()->version, 46);
    EXPECT_FALSE(c->readToEnd.peek());
    ASSERT_TRUE(screen.waitFor(u"chat-policy-updated"_s));
    EXPECT_EQ(view<qm::ChatPolicyView>()->text()->verticalScrollBar()->value(), 0) << "back at the top";
    EXPECT_FALSE(screen.find(u"chat-policy-agree"_s)->isEnabled());
    EXPECT_TRUE(successes.empty() && errors.empty()) << "a stale answer shows no notice";
    EXPECT_FALSE(answer->done);
    screen.shotSet(u"chat/policy-updated"_s);

    scrollToEnd();
    ASSERT_TRUE(screen.waitForEnabled(u"chat-policy-agree"_s));
    ASSERT_TRUE(screen.click(u"chat-policy-agree"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return answer->done; }));
    EXPECT_TRUE(answer->value.value_or(false));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/chat/policy/acceptance");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].json.object().value("version").toInt(), 45);
    EXPECT_EQ(sent[1].json.object().value("version").toInt(), 46);
    EXPECT_EQ(sent[1].json.object().value("appVersion").toString(), u"1.4.0"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() != qm::Routes::chatPolicy; }));
    EXPECT_FALSE(keeper->promptPending());
}

TEST_F(ChatPolicyPage, APolicyThatFitsCountsAsReadAtOnce)
{
    policyAnswers(QJsonObject{{"version", 2},
                              {"purpose", "Learning together."},
                              {"offLimits", "Bullying."},
                              {"consequences", "Removal."},
                              {"accepted", false}});
    auto answer = askToAgree();
    ASSERT_TRUE(screen.waitForEnabled(u"chat-policy-agree"_s));
    EXPECT_EQ(screen.text(u"chat-policy-version"_s), u"Version 2"_s) << "no published date, no date part";
    auto* c = policyPage();
    // The end counts from 24 px or less below the view.
    c->readToEnd.set(false);
    c->noteScroll(25);
    EXPECT_FALSE(c->readToEnd.peek());
    c->noteScroll(24);
    EXPECT_TRUE(c->readToEnd.peek());
}

// The agree bar's strip runs across the page; its hint and button keep to the page's column, as
// the policy's cards above them do, wide and narrow.
TEST_F(ChatPolicyPage, TheAgreeBarKeepsToTheColumn)
{
    auto answer = askToAgree();
    for (const QSize size : {qm::test::ScreenHarness::kWideSize, qm::test::ScreenHarness::kNarrowSize}) {
        SCOPED_TRACE(size.width());
        screen.window().resize(size);
        const auto span = [&](const QString& name) {
            const QWidget* w = screen.find(name);
            return w ? std::pair(w->mapTo(&screen.window(), QPoint()).x(), w->width()) : std::pair(-1, -1);
        };
        const auto spanOf = [&](const QString& name) {
            const auto [x, width] = span(name);
            return QStringLiteral("%1+%2").arg(x).arg(width).toStdString();
        };
        EXPECT_TRUE(screen.waitUntil([&] {
            return span(u"chat-policy-agree"_s) == span(u"chat-policy-cards"_s) &&
                   span(u"chat-policy-hint"_s) == span(u"chat-policy-cards"_s);
        })) << spanOf(u"chat-policy-agree"_s)
            << " and " << spanOf(u"chat-policy-hint"_s) << " against " << spanOf(u"chat-policy-cards"_s);
        const QWidget* page = view<qm::ChatPolicyView>();
        ASSERT_TRUE(page);
        EXPECT_EQ(span(u"chat-policy-bar"_s),
                  std::pair(page->mapTo(&screen.window(), QPoint()).x(), page->width()))
            << "the strip still spans the page";
        EXPECT_GT(screen.find(u"chat-policy-agree"_s)->mapTo(&screen.window(), QPoint()).y(),
                  screen.find(u"chat-policy-text"_s)->mapTo(&screen.window(), QPoint()).y())
            << "under the text";
    }
}

TEST_F(ChatPolicyPage, APolicyWithoutVersionCannotBeAgreedTo)
{
    policyAnswers(QJsonObject{{"purpose", "Learning."}, {"accepted", false}});
    auto answer = askToAgree();
    auto* c = policyPage();
    ASSERT_TRUE(screen.waitUntil([&] { return c->readToEnd.peek(); }));
    EXPECT_EQ(screen.text(u"chat-policy-version"_s), u"Version -"_s);
    EXPECT_FALSE(screen.find(u"chat-policy-agree"_s)->isEnabled());
}

TEST_F(ChatPolicyPage, BackWhileAskedDeclinesOnceAndLeavesChat)
{
    ASSERT_TRUE(screen.open(qm::Routes::chat));
    auto answer = askToAgree();
    ASSERT_TRUE(screen.navigator().back());
    ASSERT_TRUE(screen.waitUntil([&] { return answer->done; }));
    EXPECT_FALSE(answer->value.value_or(true));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::homeFeed; }))
        << "the chat page under the prompt goes too";
    EXPECT_FALSE(keeper->promptPending());
    // A later question is a new prompt, not answered by the closed page.
    auto again = qm::testing::watch(keeper->ensureAccepted());
    ASSERT_TRUE(screen.waitUntil([&] { return policyPage() && screen.find(u"chat-policy-agree"_s); }));
    screen.settle();
    EXPECT_FALSE(again->done);
}

TEST_F(ChatPolicyPage, NoPublishedPolicyAnswersYes)
{
    ASSERT_TRUE(screen.open(qm::Routes::chat));
    screen.service().route("GET", "/api/v1/chat/policy", [](const qm::test::FakeRequest&) {
        return qm::test::FakeResponse::error(404, "NOT_FOUND", "No chat policy is published.");
    });
    screen.navigator().push(qm::Routes::chatPolicy);
    ASSERT_TRUE(keeper->promptPending()) << "the page holds the gate's answer";
    auto waiting = qm::testing::watch(keeper->ensureAccepted());
    ASSERT_TRUE(screen.waitUntil([&] { return waiting->done; }));
    EXPECT_TRUE(waiting->value.value_or(false));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::chat; }));
}

TEST_F(ChatPolicyPage, OpenedToReadShowsTheAgreement)
{
    policyAnswers(QJsonObject{{"version", 3},
                              {"purpose", "Learning together."},
                              {"offLimits", "Bullying."},
                              {"consequences", "Removal."},
                              {"publishedAt", "2026-02-20T08:00:00.000Z"},
                              {"accepted", true},
                              {"acceptedAt", "2026-03-05T10:00:00.000Z"}});
    // Read in the same year: the dates still name it.
    screen.fakeClock()->setNow(QDateTime(QDate(2026, 3, 6), QTime(9, 0), QTimeZone::utc()));
    ASSERT_TRUE(screen.open(qm::Routes::chatPolicy, QVariantMap{{u"read"_s, true}}));
    // The line shows from the start: the page shows the loaded policy once it has its words.
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.find(u"chat-policy-agreed"_s) && !screen.text(u"chat-policy-agreed"_s).isEmpty();
    }));
    EXPECT_EQ(screen.text(u"chat-policy-version"_s), u"Version 3 · updated 20 Feb 2026"_s);
    EXPECT_EQ(screen.text(u"chat-policy-agreed"_s), u"You agreed to version 3 on 5 Mar 2026."_s);
    EXPECT_FALSE(screen.find(u"chat-policy-bar"_s)) << "no agree bar once agreed";
    EXPECT_FALSE(keeper->promptPending()) << "reading is not a prompt";
    screen.shotSet(u"chat/policy-read"_s);
}

TEST_F(ChatPolicyPage, OpenedToReadBeforeAgreeingOffersTheBarAndStays)
{
    qm::test::setDemoSwitch(screen.service(), qm::test::demoSwitchChatPolicyUpdatedWhileRead, true);
    ASSERT_TRUE(screen.open(qm::Routes::chat));
    ASSERT_TRUE(screen.push(qm::Routes::chatPolicy, QVariantMap{{u"read"_s, true}}));
    ASSERT_TRUE(screen.waitFor(u"chat-policy-agreed"_s));
    auto* c = policyPage();
    c->notices = recordNotices();
    EXPECT_EQ(screen.text(u"chat-policy-agreed"_s), u"You have not agreed to this version yet."_s);
    ASSERT_TRUE(screen.find(u"chat-policy-bar"_s));
    // The demo's first acceptance is stale; read version 46 and agree.
    for (int round = 0; round < 2; ++round) {
        // The newer text of the second round can still be laying out and growing the page: read
        // on to its end as a person would, until the page takes it as read.
        ASSERT_TRUE(screen.waitUntil([&] {
            scrollToEnd();
            QWidget* agree = screen.find(u"chat-policy-agree"_s);
            return agree && agree->isEnabled();
        }));
        ASSERT_TRUE(screen.click(u"chat-policy-agree"_s));
        ASSERT_TRUE(screen.waitUntil([&] { return !c->saving.peek(); }));
        screen.settle();
    }
    ASSERT_TRUE(screen.waitUntil([&] { return !successes.empty(); }));
    EXPECT_EQ(successes.back(), u"Thank you. Chat is open."_s);
    EXPECT_EQ(screen.navigator().currentPath(), qm::Routes::chatPolicy) << "the page stays";
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"chat-policy-bar"_s); }));
    EXPECT_EQ(screen.text(u"chat-policy-agreed"_s),
              u"You agreed to version 46 on "_s +
                  qm::test::demo::demoStart().date().toString(u"d MMM yyyy"_s) + u'.');
    // Back leaves normally.
    ASSERT_TRUE(screen.navigator().back());
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::chat; }));
}

namespace {

// The route table's chat-policy guard on the four chat routes, over the real gate.
class ChatPolicyGuard : public ChatPolicyPage
{
protected:
    void SetUp() override
    {
        ChatPolicyPage::SetUp();
        const QSet<QString> chatRoutes{qm::Routes::chat, qm::Routes::chatModeration, qm::Routes::chatSearch,
                                       qm::Routes::chatConversation};
        std::vector<qm::RouteEntry> entries = qm::test::unguardedAppRoutes();
        for (qm::RouteEntry& entry : entries)
            if (chatRoutes.contains(entry.pattern))
                entry.guards = {std::make_shared<qm::ChatPolicyMiddleware>(&screen.registry())};
        screen.setRoutes(std::move(entries), qm::AppPages::unknownLink());
    }
    // The gate has read the demo's policy, not yet agreed to.
    void agreementMissing()
    {
        auto read = qm::testing::watch(keeper->status());
        ASSERT_TRUE(screen.waitUntil([&] { return read->done; }));
        ASSERT_TRUE(keeper->mustAgreeBefore(qm::Routes::chat));
    }
};

} // namespace

TEST_F(ChatPolicyGuard, AChatRouteOpensAndThePolicyComesUpOverItWhileAgreementIsMissing)
{
    agreementMissing();
    for (const QString& path : {qm::Routes::chat, qm::Routes::chatConversationPath(u"demo-chat-bio"_s)}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(screen.open(path));
        ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::chatPolicy; }));
        ASSERT_TRUE(screen.waitFor(u"chat-policy-agree"_s));
        EXPECT_EQ(screen.navigator().depth(), 2) << "the chat page stays under the policy";
        ASSERT_TRUE(screen.navigator().back()); // declines: the chat pages go
        ASSERT_TRUE(
            screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::homeFeed; }));
    }
}

TEST_F(ChatPolicyGuard, WithAgreementGivenAChatRouteOpensAlone)
{
    agreementMissing();
    // The demo's first acceptance finds a newer version published meanwhile; the second holds.
    for (int tries = 0; tries < 2 && keeper->mustAgreeBefore(qm::Routes::chat); ++tries) {
        auto accepted = qm::testing::watch(keeper->accept(keeper->policy()->version.value_or(0)));
        ASSERT_TRUE(screen.waitUntil([&] { return accepted->done; }));
    }
    ASSERT_FALSE(keeper->mustAgreeBefore(qm::Routes::chat));
    ASSERT_TRUE(screen.open(qm::Routes::chat));
    ASSERT_TRUE(screen.waitFor(u"conversationRow"_s));
    screen.settle();
    EXPECT_EQ(screen.navigator().currentPath(), qm::Routes::chat);
    EXPECT_EQ(screen.navigator().depth(), 1);
}
