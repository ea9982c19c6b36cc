// The shared conversation through the service-team conversation's controller over a held
// transport: which pages a first load and "Show earlier" ask for, a sent message shown once,
// a 409 turning writing off, the 2000-unit limit, answers dropped after a switch, and a refresh
// that shows every message up to the newest, however many pages arrived since; and the conversation's list on screen:
// opened at the newest message, only the rows in sight built, "Show earlier" leaving the messages
// in sight where they were, a merged message followed at the end.
#include "app/features/notices/controllers/member_conversations.h"
#include "app/features/notices/views/member_conversation_views.h"
#include "app/features/notices/widgets/inbox_conversation_widgets.h"
#include "layout_watch.h"
#include "notices_rig.h"
#include "platform/state/registry.h"
#include "qt_printers.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "widgets/qm_long_list.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::test::HeldTransport;
using qm::test::messagePage;

const QString kPage = QStringLiteral("/api/v1/me/quillmere-messages?page=");

class Conversation : public ::testing::Test
{
protected:
    std::shared_ptr<HeldTransport> net = std::make_shared<HeldTransport>();
    qm::ServiceRegistry registry;

    std::shared_ptr<qm::QuillmereConversationController> open()
    {
        auto service = qm::test::noticesOver(net);
        registry.lazyPut<qm::QuillmereConversationController>(
            [service] { return std::make_shared<qm::QuillmereConversationController>(service); });
        auto c = registry.find<qm::QuillmereConversationController>();
        EXPECT_TRUE(qm::test::spinUntil([&] { return !c->conversationLoading(); }));
        return c;
    }
    QStringList ids(const qm::InboxConversation& c) const
    {
        QStringList out;
        for (const auto& m : c.messages.peek())
            out << m.id.value_or(QString());
        return out;
    }
};

TEST_F(Conversation, FirstLoadAsksForTheNewestPage)
{
    struct Case
    {
        std::optional<int> totalPages;
        int requests;
        qint64 earliest;
    };
    for (const Case& c : {Case{std::nullopt, 1, 0}, Case{1, 1, 0}, Case{0, 1, 0}, Case{3, 2, 2}}) {
        net = std::make_shared<HeldTransport>();
        registry.clear();
        net->on("GET", kPage + "0", messagePage(1, 50, c.totalPages));
        net->on("GET", kPage + "2", messagePage(101, 120, c.totalPages));
        auto conversation = open();
        EXPECT_EQ(int(net->sent.size()), c.requests) << c.totalPages.value_or(-1);
        EXPECT_EQ(conversation->earliestPage(), c.earliest);
        EXPECT_EQ(ids(*conversation).first(), c.earliest == 2 ? u"m101"_s : u"m1"_s);
    }
}

TEST_F(Conversation, ShowEarlierPrependsUntilTheFirstPage)
{
    net->on("GET", kPage + "0", messagePage(1, 50, 3));
    net->on("GET", kPage + "1", messagePage(51, 100, 3));
    net->on("GET", kPage + "2", messagePage(101, 110, 3));
    auto c = open();
    ASSERT_EQ(c->messages().size(), 10u);
    c->startLoadEarlier();
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->messages().size() == 60u && !c->loadingEarlier(); }));
    EXPECT_EQ(ids(*c).first(), u"m51"_s);
    EXPECT_EQ(c->earliestPage(), 1);
    c->startLoadEarlier();
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->messages().size() == 110u && !c->loadingEarlier(); }));
    EXPECT_EQ(c->earliestPage(), 0);
    const auto before = net->sent.size();
    c->startLoadEarlier();
    qm::test::spin();
    EXPECT_EQ(net->sent.size(), before); // nothing earlier than page 0
}

TEST_F(Conversation, ASentMessageIsShownOnce)
{
    net->on("GET", kPage + "0", messagePage(1, 3, 1));
    auto c = open();
    net->on("POST", "/api/v1/me/quillmere-messages",
            R"({"id":"m4","mine":true,"body":"Thanks","sentAt":"2026-03-01T08:04:00Z"})", 201);
    net->on("GET", kPage + "0", messagePage(1, 4, 1));
    c->draft.set(u"  Thanks  "_s);
    ASSERT_TRUE(c->canSend());
    c->launch(c->sendDraft());
    ASSERT_TRUE(qm::test::spinUntil([&] { return !c->sending() && net->count("GET", kPage) == 2; }));
    qm::test::spin();
    EXPECT_EQ(ids(*c), (QStringList{u"m1"_s, u"m2"_s, u"m3"_s, u"m4"_s}));
    EXPECT_EQ(c->draft(), QString());
    const auto post = net->last("POST", "/api/v1/me/quillmere-messages");
    ASSERT_TRUE(post);
    EXPECT_EQ(QJsonDocument::fromJson(*post->body).object().value("body").toString(), u"Thanks"_s); // trimmed
}

TEST_F(Conversation, AConflictTurnsWritingOffAndKeepsTheDraft)
{
    net->on("GET", kPage + "0", messagePage(1, 2, 1));
    auto c = open();
    net->on("POST", "/api/v1/me/quillmere-messages", [](const qm::api::ApiRequest&) {
        return HeldTransport::error(409, "CLOSED", "Replies are closed.");
    });
    c->draft.set(u"Hello?"_s);
    c->launch(c->sendDraft());
    qm::test::spinUntil([&] { return !c->canWrite(); }, 1000);
    EXPECT_FALSE(c->sending());
    EXPECT_EQ(c->draft(), u"Hello?"_s);
    EXPECT_EQ(c->messages().size(), 2u);
}

TEST_F(Conversation, TheLimitCountsUtf16Units)
{
    const QString outside = QString::fromUcs4(U"\U0001F600"); // two UTF-16 units
    struct Case
    {
        QString text;
        bool fits;
    };
    const std::vector<Case> cases{
        {QString(1998, u'a') + outside, true},
        {QString(1999, u'a') + outside, false},
        {u"   "_s + QString(2000, u'b') + u"\n "_s, true},
        {u" \n\t "_s, false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::InboxConversation::fitsMessage(c.text), c.fits) << c.text.size();
}

TEST_F(Conversation, AnswersAfterASwitchAreDropped)
{
    net->on("GET", kPage + "0", messagePage(1, 2, 1));
    auto c = open();
    net->on("GET", kPage + "0", messagePage(7, 9, 1, false));
    net->hold("GET", kPage);
    c->launch(c->loadConversation());
    qm::test::spin();
    ASSERT_TRUE(c->conversationLoading());
    c->invalidateConversation();
    EXPECT_FALSE(c->conversationLoading());
    net->release("GET", kPage);
    qm::test::spin(40);
    EXPECT_EQ(ids(*c), (QStringList{u"m1"_s, u"m2"_s}));
    EXPECT_TRUE(c->canWrite());
    EXPECT_FALSE(c->conversationLoading());
}

// Whatever arrived since, a refresh shows every message from the earliest held to the newest,
// once and in order: the newest page held, grown since, and every page after it are asked.
TEST_F(Conversation, ARefreshShowsEveryMessageUpToTheNewest)
{
    struct Case
    {
        const char* what;
        int heldTotal;     // messages on the server when the conversation opened
        int serverTotal;   // and at the refresh
        int first;         // the earliest message shown throughout
        QStringList asked; // the pages the refresh asks for
    };
    const Case cases[] = {
        {"one page that grew", 10, 40, 1, {"0"}},
        {"one new page", 10, 60, 1, {"0", "1"}},
        {"a full page, then one more message", 50, 51, 1, {"0", "1"}},
        {"two new pages", 10, 160, 1, {"0", "1", "2", "3"}},
        {"held from the newest of three pages", 110, 160, 101, {"0", "2", "3"}},
        {"nothing new", 60, 60, 51, {"0", "1"}},
    };
    const auto pages = [](int total) { return (total + 49) / 50; };
    const auto serve = [&](int total) {
        for (int p = 0; p < pages(total); ++p)
            net->on("GET", kPage + QString::number(p) + u"&"_s,
                    messagePage(p * 50 + 1, std::min(total, p * 50 + 50), pages(total)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        net = std::make_shared<HeldTransport>();
        registry.clear();
        serve(c.heldTotal);
        auto conversation = open();
        ASSERT_EQ(ids(*conversation).value(0), u"m"_s + QString::number(c.first));
        const qint64 earliest = conversation->earliestPage();
        serve(c.serverTotal);
        const auto before = net->sent.size();
        conversation->startRefresh();
        ASSERT_TRUE(
            qm::test::spinUntil([&] { return net->sent.size() == before + std::size_t(c.asked.size()); }));
        qm::test::spin();
        QStringList asked;
        for (std::size_t i = before; i < net->sent.size(); ++i)
            asked << net->sent[i].pathAndQuery().section(u"page="_s, 1).section(u'&', 0, 0);
        EXPECT_EQ(asked, c.asked);
        QStringList expected;
        for (int m = c.first; m <= c.serverTotal; ++m)
            expected << u"m"_s + QString::number(m);
        EXPECT_EQ(ids(*conversation), expected);
        EXPECT_EQ(conversation->earliestPage(), earliest) << "earlier pages stay for \"Show earlier\"";
        EXPECT_EQ(conversation->latestPage(), pages(c.serverTotal) - 1);
    }
}

// A refresh that fails on any page it asks changes nothing.
TEST_F(Conversation, ARefreshThatFailsHalfwayChangesNothing)
{
    net->on("GET", kPage + "0", messagePage(1, 10, 1));
    auto c = open();
    net->on("GET", kPage + "0", messagePage(1, 50, 3, false));
    net->on("GET", kPage + "1",
            [](const qm::api::ApiRequest&) { return HeldTransport::error(503, "DOWN", "Try again later."); });
    net->on("GET", kPage + "2", messagePage(101, 110, 3, false));
    c->startRefresh();
    ASSERT_TRUE(qm::test::spinUntil([&] { return net->count("GET", kPage) == 3; }));
    qm::test::spin();
    EXPECT_EQ(c->messages().size(), 10u);
    EXPECT_TRUE(c->canWrite());
    EXPECT_EQ(c->latestPage(), 0);
}

TEST_F(Conversation, NotYetWhenTheTeamHasNotWritten)
{
    net->on("GET", kPage + "0", messagePage(1, 0, 1, false, R"("cannotWriteReason":"NOT_YET")"));
    auto c = open();
    EXPECT_TRUE(c->notYet());
    EXPECT_FALSE(c->canWrite());
}

TEST_F(Conversation, TheListShowsTheNewestBuildsOnlyWhatIsInSightAndStaysStill)
{
    // Five pages: the newest (m201..m250) first, then the ones before it on "Show earlier".
    for (int p = 0; p < 5; ++p)
        net->on("GET", kPage + QString::number(p), messagePage(p * 50 + 1, p * 50 + 50, 5));
    auto c = open();
    ASSERT_EQ(c->messages().size(), 50u);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new qm::QuillmereConversationView(c));
    window.resize(600, 900);
    window.show();
    qm::test::spin();
    auto* list = window.findChild<qm::InboxConversationList*>()->list();
    ASSERT_TRUE(list);
    ASSERT_TRUE(qm::test::spinUntil([&] { return list->rowWidget(u"m250"_s) && list->isAtEnd(); }));
    EXPECT_LT(list->builtIds().size(), 40) << "only the rows in sight and a margin";
    EXPECT_FALSE(list->rowWidget(qm::InboxConversationList::headId));

    // At the top, where "Show earlier" is: the messages in sight stay where they are.
    list->scrollToTop();
    qm::test::spin();
    auto* earlier = window.findChild<QWidget*>(u"inbox-show-earlier"_s);
    ASSERT_TRUE(earlier && earlier->isVisible());
    QWidget* first = list->rowWidget(u"m201"_s);
    ASSERT_TRUE(first);
    const int y = first->y();
    c->startLoadEarlier();
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->messages().size() == 100u && !c->loadingEarlier(); }));
    qm::test::spin();
    ASSERT_TRUE(list->rowWidget(u"m201"_s));
    EXPECT_EQ(list->rowWidget(u"m201"_s)->y(), y);
    EXPECT_EQ(list->listModel()->rowOf(u"m151"_s), 1); // older ones right below the head

    // At the end again, a merged message is followed into sight.
    list->scrollToBottom();
    qm::test::spin();
    net->on("GET", kPage + "0", messagePage(1, 50, 6));
    net->on("GET", kPage + "5", messagePage(251, 251, 6));
    c->startRefresh();
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->messages().size() == 101u; }));
    ASSERT_TRUE(qm::test::spinUntil([&] { return list->rowWidget(u"m251"_s) && list->isAtEnd(); }));
}

TEST_F(Conversation, TheHeadInSightComesToRest)
{
    // A short conversation: the head (the screen's header and the intro card) stays in sight.
    net->on("GET", kPage + "0", messagePage(1, 3, 1));
    auto c = open();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new qm::QuillmereConversationView(c));
    window.resize(600, 900);
    window.show();
    auto* list = window.findChild<qm::InboxConversationList*>()->list();
    ASSERT_TRUE(list);
    ASSERT_TRUE(qm::test::spinUntil([&] {
        QWidget* head = list->rowWidget(qm::InboxConversationList::headId);
        return head && head->isVisible() && head->height() > 1 && list->rowWidget(u"m3"_s);
    }));
    // Once laid out, nothing asks for a layout again: five passes in a row without a request.
    qm::test::LayoutWatch layouts;
    int still = 0;
    EXPECT_TRUE(qm::test::spinUntil([&] {
        QCoreApplication::processEvents();
        still = layouts.laidOutSinceAsked() ? 0 : still + 1;
        return still >= 5;
    })) << "the layouts never came to rest";
    // And the head has its full height: the intro card is wholly inside it.
    QWidget* head = list->rowWidget(qm::InboxConversationList::headId);
    QWidget* intro = head->findChild<QWidget*>(u"quillmere-intro"_s);
    ASSERT_TRUE(intro && intro->isVisible());
    EXPECT_LE(intro->mapTo(head, QPoint(0, intro->height())).y(), head->height());
}

TEST_F(Conversation, ARefreshMergesByTimeAndAddsNothingHeld)
{
    // Held m1..m3; the refresh brings m2 again, a message sent between m1 and m2 and one without an id.
    net->on("GET", kPage + "0", messagePage(1, 3, 1));
    auto c = open();
    const QByteArray page = R"({"items":[
        {"id":"m2","body":"Message 2","sentAt":"2026-03-01T08:02:00Z"},
        {"id":"m1b","body":"Between","sentAt":"2026-03-01T08:01:30Z"},
        {"body":"No id","sentAt":"2026-03-01T08:05:00Z"}],"totalPages":1,"canWrite":true})";
    net->on("GET", kPage + "0", page);
    c->startRefresh();
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->messages().size() == 5u; }));
    EXPECT_EQ(ids(*c), (QStringList{u"m1"_s, u"m1b"_s, u"m2"_s, u"m3"_s, QString()}));
    // The same page again adds nothing, the message without an id included.
    c->startRefresh();
    ASSERT_TRUE(qm::test::spinUntil([&] { return net->count("GET", kPage) == 3; }));
    qm::test::spin();
    EXPECT_EQ(c->messages().size(), 5u);
}

} // namespace
