// The moderation page: which tabs it has, the report cards (withheld direct messages, edit
// history, removed messages, reasons), each decision's request and notice after the reload, the
// recorded reveal, late queue answers, and the People tab's name and picture reports.
#include "app/core/navigation/routes.h"
#include "app/features/chat/controllers/chat_moderation_controller.h"
#include "app/features/chat/controllers/profile_reports_controller.h"
#include "app/features/chat/views/chat_moderation_view.h"
#include "chat_pages_fixture.h"
#include "demo_data.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_segmented.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QVariantMap>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class ChatModerationPage : public qm::test::ChatPages
{
protected:
    qm::ChatModerationController* reports()
    {
        return screen.registry().isRegistered<qm::ChatModerationController>()
                   ? screen.registry().find<qm::ChatModerationController>().get()
                   : nullptr;
    }
    qm::ProfileReportsController* people()
    {
        return screen.registry().isRegistered<qm::ProfileReportsController>()
                   ? screen.registry().find<qm::ProfileReportsController>().get()
                   : nullptr;
    }
    QString title()
    {
        auto* page = screen.page();
        auto* bar = page ? page->findChild<qm::QMAppBar*>() : nullptr;
        return bar ? bar->title() : QString();
    }
    std::vector<QString> cardTexts(const QString& key)
    {
        std::vector<QString> out;
        if (auto* page = screen.page())
            for (auto* label : page->findChildren<QLabel*>(key))
                if (label->isVisible()) out.push_back(label->text());
        return out;
    }
    bool openModeration(const QVariant& arguments = {})
    {
        if (!screen.open(qm::Routes::chatModeration, arguments)) return false;
        return screen.waitUntil([&] { return people() && !people()->loading.peek(); });
    }
    bool waitForCards(std::size_t count)
    {
        return screen.waitUntil([&] {
            return reports() && !reports()->loading.peek() && reports()->reports.peek().size() == count &&
                   cardTexts(u"chat-report-about"_s).size() == count;
        });
    }
    std::size_t queueLoads()
    {
        return screen.service().requestsTo("GET", "/api/v1/chat/moderation/reports").size();
    }
};

} // namespace

TEST_F(ChatModerationPage, TwoTabsAndTheReportCards)
{
    ASSERT_TRUE(openModeration());
    ASSERT_TRUE(screen.waitFor(u"chat-moderation-tabs"_s));
    EXPECT_EQ(title(), u"Moderation"_s);
    auto* strip = screen.find<qm::QMSegmented>(u"chat-moderation-tabs"_s);
    EXPECT_EQ(strip->current(), u"Reports"_s);
    ASSERT_TRUE(waitForCards(5));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/chat/moderation/reports")[0].queryValue("size"),
              "100");
    EXPECT_EQ(
        cardTexts(u"chat-report-about"_s),
        (std::vector<QString>{u"Spam · about Chidi Okafor"_s, u"Harassment · about Bola Ade · Busy Bee"_s,
                              u"Bullying · about Ngozi Eze"_s, u"Harassment · about Chidi Okafor"_s,
                              u"Self promotion · about Amaka Nwosu"_s}));
    EXPECT_EQ(cardTexts(u"chat-report-title"_s),
              (std::vector<QString>{u"Biology 101"_s, u"Mathematics"_s, u"Biology 101"_s, u"Direct message"_s,
                                    u"Mathematics"_s}));
    const auto messages = cardTexts(u"chat-report-message"_s);
    ASSERT_EQ(messages.size(), 4u) << "the withheld direct message is not shown";
    EXPECT_EQ(messages[2], u"Already removed"_s);
    EXPECT_EQ(cardTexts(u"chat-report-comment"_s)[0], u"\"Posted the same link five times in a row.\""_s);
    EXPECT_TRUE(screen.find(u"chat-report-show"_s));
    EXPECT_TRUE(qm::isDestructive(screen.find(u"chat-report-remove"_s))) << "Remove is drawn in red";
    EXPECT_EQ(screen.page()->findChildren<QWidget*>(u"chat-report-history"_s).size(), 1)
        << "history only with two edits or more";
    EXPECT_EQ(screen.page()->findChildren<QWidget*>(u"chat-report-when-reported"_s).size(), 1);
    EXPECT_EQ(screen.page()->findChildren<QWidget*>(u"chat-report-mute"_s).size(), 4)
        << "no mute for a direct message";
    screen.shotSet(u"chat/moderation-two-tabs"_s);
    // The switch's other segment opens People.
    ASSERT_TRUE(screen.click(u"chat-moderation-tabs-People"_s));
    ASSERT_TRUE(screen.waitFor(u"profile-reports-PENDING"_s));
}

TEST_F(ChatModerationPage, AReportOfAVaskThatGivesNoNameSaysAVask)
{
    screen.service().json(
        "GET", "/api/v1/chat/moderation/reports", 200,
        QJsonDocument(QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "r-unnamed"},
                                                                   {"status", "PENDING"},
                                                                   {"reason", "SPAM"},
                                                                   {"kind", "SPACE"},
                                                                   {"authorName", "Tobi Lawal"}}}},
                                  {"page", 0},
                                  {"size", 100},
                                  {"totalElements", 1},
                                  {"totalPages", 1}}));
    ASSERT_TRUE(openModeration());
    ASSERT_TRUE(waitForCards(1));
    EXPECT_EQ(cardTexts(u"chat-report-title"_s), (std::vector<QString>{u"A Vask"_s}));
}

TEST_F(ChatModerationPage, TheTabArgumentOpensPeople)
{
    ASSERT_TRUE(openModeration(QVariantMap{{u"tab"_s, u"People"_s}}));
    ASSERT_TRUE(screen.waitFor(u"chat-moderation-tabs"_s));
    EXPECT_EQ(screen.find<qm::QMSegmented>(u"chat-moderation-tabs"_s)->current(), u"People"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return people()->reports.peek().size() == 20u; }));
    ASSERT_TRUE(screen.waitFor(u"profile-reports-more"_s));
    screen.shotSet(u"chat/moderation-people"_s);
}

TEST_F(ChatModerationPage, TabsFollowTheChatSwitchAndThePeopleDecision)
{
    struct Case
    {
        bool chat;
        bool anyNameReport;
        QString title;
        bool strip;
        QString shown;
    };
    const std::vector<Case> cases{
        {false, false, u"Reports"_s, false, u"chat-moderation-nothing"_s},
        {false, true, u"Reports"_s, false, u"profile-reports-PENDING"_s},
        {true, false, u"Reports"_s, false, u"chat-reports-list"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        setSwitches(QJsonObject{{"chat", c.chat}, {"name_visibility", true}, {"avatar_pictures", true}});
        if (!c.anyNameReport)
            screen.service().json("GET", "/api/v1/moderation/profile-reports", 200,
                                  R"({"items":[],"page":0,"size":20,"totalElements":0,"totalPages":0})");
        const std::size_t loadsBefore = queueLoads();
        ASSERT_TRUE(openModeration());
        ASSERT_TRUE(screen.waitFor(c.shown));
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(screen.find(u"chat-moderation-tabs"_s) != nullptr, c.strip);
        if (!c.chat) {
            EXPECT_EQ(queueLoads(), loadsBefore) << "with chat off the queue is never fetched";
        }
        if (!c.chat && c.anyNameReport) {
            screen.shotSet(u"chat/moderation-one-tab"_s);
        }
        screen.navigator().replaceAll(u"/unknown-between-cases"_s);
        screen.settle();
        screen.service().removeRoutes("GET", "/api/v1/moderation/profile-reports");
        qm::test::installChatModerationDemo(screen.service());
    }
}

TEST_F(ChatModerationPage, EachDecisionSendsItsBodyAndTellsAfterTheReload)
{
    ASSERT_TRUE(openModeration());
    ASSERT_TRUE(waitForCards(5));
    auto* c = reports();
    std::vector<std::pair<QString, std::size_t>> told; // the notice and the loads seen when it came
    c->notices.onSuccess = [&](const QString& text) { told.push_back({text, queueLoads()}); };
    c->notices.onError = [&](const QString& text) { errors.push_back(text); };
    struct Case
    {
        QString button;
        int card;
        QJsonObject body;
        QString notice;
    };
    // Every decision removes the decided report, so the next case takes the new first card.
    const std::vector<Case> cases{
        {u"chat-report-remove"_s, 0, QJsonObject{{"action", "REMOVE"}}, u"Removed."_s},
        {u"chat-report-mute"_s, 0, QJsonObject{{"action", "REMOVE"}, {"muteMinutes", 1440}},
         u"Removed, and the author is muted for a day."_s},
        {u"chat-report-dismiss"_s, 0, QJsonObject{{"action", "DISMISS"}}, u"Dismissed. The message stays."_s},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& d = cases[i];
        const std::size_t loads = queueLoads();
        auto buttons = screen.page()->findChildren<QAbstractButton*>(d.button);
        std::vector<QAbstractButton*> shown;
        for (auto* b : buttons)
            if (b->isVisible()) shown.push_back(b);
        ASSERT_FALSE(shown.empty());
        shown[std::size_t(d.card)]->click();
        ASSERT_TRUE(screen.waitUntil([&] { return told.size() == i + 1; }));
        EXPECT_EQ(told[i].first, d.notice);
        EXPECT_GT(told[i].second, loads) << "the notice comes after the reload";
        const auto posted =
            screen.service().requestsTo("POST", "/api/v1/chat/moderation/reports/:reportId/decision");
        EXPECT_EQ(posted.back().json.object(), d.body);
        ASSERT_TRUE(waitForCards(4 - i));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ChatModerationPage, RevealingAWithheldMessageIsAskedFirstAndShowsIt)
{
    ASSERT_TRUE(openModeration());
    ASSERT_TRUE(waitForCards(5));
    // The withheld message's card is below the fold: bring its button into view first.
    reveal(u"chat-report-show"_s);
    ASSERT_TRUE(screen.click(u"chat-report-show"_s));
    ASSERT_TRUE(screen.waitFor(u"dialog-confirm"_s));
    screen.shotSet(u"chat/moderation-reveal"_s);
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return cardTexts(u"chat-report-message"_s).size() == 5u; }));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/chat/moderation/reports/:reportId").size(), 1u);
    EXPECT_FALSE(screen.find(u"chat-report-show"_s));
    EXPECT_EQ(cardTexts(u"chat-report-message"_s)[3],
              u"Send me your test answers tonight or I tell everyone."_s);
    screen.shotSet(u"chat/moderation-cards"_s);
}

TEST_F(ChatModerationPage, ALateRefreshNeverBringsBackADecidedReport)
{
    ASSERT_TRUE(openModeration());
    ASSERT_TRUE(waitForCards(5));
    auto* c = reports();
    c->notices = recordNotices();
    // A pull whose answer (still holding report 1) arrives after the reload that follows the decision.
    QJsonArray stale;
    for (const auto& report : c->reports.peek())
        stale.append(
            QJsonObject{{"id", report.id.value_or(QString())}, {"kind", "SPACE"}, {"reason", "SPAM"}});
    qm::test::FakeGate late;
    screen.service().failNext(
        "GET", "/api/v1/chat/moderation/reports",
        qm::test::Failure::answer(
            qm::test::FakeResponse::json(
                200, QJsonObject{{"items", stale}, {"totalElements", 5}, {"totalPages", 1}}))
            .until(late));
    c->launch(c->load());
    ASSERT_TRUE(late.waitForHeld());
    c->launch(c->decide(c->reports.peek().front(), u"REMOVE"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !successes.empty(); }));
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/chat/moderation/reports", 3));
    ASSERT_TRUE(screen.waitUntil([&] { return c->reports.peek().size() == 4u && !c->loading.peek(); }));
    late.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; })); // the late answer came and went
    ASSERT_EQ(c->reports.peek().size(), 4u);
    EXPECT_NE(c->reports.peek().front().id, u"demo-report-1"_s);
    EXPECT_FALSE(c->loading.peek());
}

TEST_F(ChatModerationPage, AtMostTheFirstHundredAreListed)
{
    QJsonArray many;
    for (int n = 0; n < 120; ++n)
        many.append(QJsonObject{
            {"id", QStringLiteral("bulk-%1").arg(n)}, {"kind", "SPACE"}, {"reason", "SPAM"},
             {"message", QJsonObject{{"id", QStringLiteral("m%1").arg(n)}, {"body", "buy now"}}}});
    screen.service().json(
        "GET", "/api/v1/chat/moderation/reports", 200,
        QJsonDocument(QJsonObject{{"items", many}, {"totalElements", 120}, {"totalPages", 2}})
            .toJson()
            .toStdString());
    ASSERT_TRUE(openModeration());
    ASSERT_TRUE(screen.waitUntil([&] { return reports() && reports()->reports.peek().size() == 100u; }));
}

TEST_F(ChatModerationPage, AFailedLoadOffersRetryWhenNothingIsListed)
{
    screen.service().failNext("GET", "/api/v1/chat/moderation/reports",
                              qm::test::Failure::status(500, "BOOM", "The queue is resting."));
    ASSERT_TRUE(openModeration());
    ASSERT_TRUE(screen.waitFor(u"chat-reports-error"_s));
    EXPECT_EQ(reports()->error.peek(), u"The queue is resting."_s);
    reports()->launch(reports()->load());
    ASSERT_TRUE(waitForCards(5));
}
