// The service team's controllers over a held transport: an alert's, a reply thread's and a
// status change's late answers after the pane moved to another item, the inbox lists' stale
// first pages and "Show more" after a filter change, and the person message's request id kept
// for a retry of the same text.
#include "app/core/shared_ui/message_person_controller.h"
#include "app/features/notices/controllers/admin_conversations.h"
#include "app/features/notices/controllers/admin_inbox_controller.h"
#include "notices_rig.h"
#include "platform/state/registry.h"
#include "qt_printers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::test::HeldTransport;
using qm::test::messagePage;

QByteArray alertJson(const QByteArray& id, const QByteArray& thread, const QByteArray& status = "OPEN")
{
    return "{\"id\":\"" + id + "\",\"status\":\"" + status + "\",\"threadId\":\"" + thread +
           "\",\"body\":\"Alert " + id + "\"}";
}

QByteArray noticePage(const QByteArrayList& ids, int totalPages)
{
    QByteArray items;
    for (const QByteArray& id : ids) {
        if (!items.isEmpty()) items += ",";
        items += "{\"id\":\"" + id + "\",\"title\":\"Notice " + id + "\"}";
    }
    return "{\"items\":[" + items + "],\"totalPages\":" + QByteArray::number(totalPages) + "}";
}

QStringList messageIds(const qm::InboxConversation& c)
{
    QStringList out;
    for (const auto& m : c.messages.peek())
        out << m.id.value_or(QString());
    return out;
}

template <class Item>
QStringList itemIds(const std::vector<Item>& items)
{
    QStringList out;
    for (const auto& i : items)
        out << i.id.value_or(QString());
    return out;
}

class Admin : public ::testing::Test
{
protected:
    std::shared_ptr<HeldTransport> net = std::make_shared<HeldTransport>();
    qm::ServiceRegistry registry;

    template <class C, class... Args>
    std::shared_ptr<C> make(Args... args)
    {
        auto service = qm::test::noticesOver(net);
        registry.lazyPut<C>([service, args...] { return std::make_shared<C>(service, args...); });
        return registry.find<C>();
    }
    void answerAlerts()
    {
        net->on("GET", "/api/v1/admin/alerts/a1", alertJson("a1", "t1"));
        net->on("GET", "/api/v1/admin/alerts/a2", alertJson("a2", "t2"));
        net->on("GET", "/api/v1/admin/inbox/threads/t1/messages", messagePage(1, 2, 1));
        net->on("GET", "/api/v1/admin/inbox/threads/t2/messages", messagePage(5, 6, 1));
    }
};

TEST_F(Admin, AnEarlierAlertsLateAnswersDoNotReachTheNextOne)
{
    // Held: the first alert's record, or its messages after the record arrived.
    for (const QString& held : {u"/api/v1/admin/alerts/a1"_s, u"/api/v1/admin/inbox/threads/t1/messages"_s}) {
        net = std::make_shared<HeldTransport>();
        registry.clear();
        answerAlerts();
        auto c = make<qm::AdminAlertController>(std::optional<QString>());
        net->hold("GET", held);
        c->launch(c->open(u"a1"_s));
        ASSERT_TRUE(qm::test::spinUntil([&] { return net->heldCount() == 1; })) << held.toStdString();
        c->launch(c->open(u"a2"_s));
        ASSERT_TRUE(qm::test::spinUntil([&] { return messageIds(*c).size() == 2; })) << held.toStdString();
        EXPECT_EQ(net->release("GET", held), 1);
        qm::test::spin(30);
        ASSERT_TRUE(c->alert());
        EXPECT_EQ(c->alert()->id, u"a2"_s) << held.toStdString();
        EXPECT_EQ(messageIds(*c), (QStringList{u"m5"_s, u"m6"_s})) << held.toStdString();
        EXPECT_TRUE(c->canWrite());
        EXPECT_FALSE(c->loading());
    }
}

TEST_F(Admin, AStatusChangeForAnEarlierAlertIsDropped)
{
    answerAlerts();
    net->on("POST", "/api/v1/admin/alerts/a1/status", alertJson("a1", "t1", "HANDLED"));
    auto c = make<qm::AdminAlertController>(std::optional<QString>());
    c->launch(c->open(u"a1"_s));
    ASSERT_TRUE(qm::test::spinUntil([&] { return messageIds(*c).size() == 2; }));
    net->hold("POST", "/api/v1/admin/alerts/a1/status");
    c->markHandled(true);
    ASSERT_TRUE(qm::test::spinUntil([&] { return net->heldCount() == 1; }));
    EXPECT_TRUE(c->saving());
    c->launch(c->open(u"a2"_s));
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->alert() && c->alert()->id == u"a2"_s; }));
    EXPECT_FALSE(c->saving());
    net->release("POST", "/api/v1/admin/alerts/a1/status");
    qm::test::spin(30);
    EXPECT_EQ(c->alert()->id, u"a2"_s);
    EXPECT_EQ(c->alert()->status, u"OPEN"_s);
    EXPECT_FALSE(c->handled());
    EXPECT_FALSE(c->saving());
}

TEST_F(Admin, AnEarlierReplyThreadsMessagesAreDropped)
{
    net->on("GET", "/api/v1/admin/notices/n1",
            QByteArray("{\"id\":\"n1\",\"title\":\"Lab\",\"replyCount\":2}"));
    net->on("GET", "/api/v1/admin/notices/n1/threads",
            QByteArray("{\"items\":[{\"id\":\"th1\",\"unread\":true},{\"id\":\"th2\"}],\"totalPages\":1}"));
    net->on("GET", "/api/v1/admin/inbox/threads/th1/messages", messagePage(1, 3, 1));
    net->on("GET", "/api/v1/admin/inbox/threads/th2/messages", messagePage(8, 9, 1));
    auto c = make<qm::AdminNoticeController>(std::optional<QString>(u"n1"_s));
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->threads().size() == 2; }));
    net->hold("GET", "/api/v1/admin/inbox/threads/th1/messages");
    c->pickThread(c->threads()[0]);
    ASSERT_TRUE(qm::test::spinUntil([&] { return net->heldCount() == 1; }));
    c->pickThread(c->threads()[1]);
    ASSERT_TRUE(qm::test::spinUntil([&] { return messageIds(*c).size() == 2; }));
    net->release("GET", "/api/v1/admin/inbox/threads/th1/messages");
    qm::test::spin(30);
    ASSERT_TRUE(c->openThread());
    EXPECT_EQ(c->openThread()->id, u"th2"_s);
    EXPECT_EQ(messageIds(*c), (QStringList{u"m8"_s, u"m9"_s}));
}

class Inbox : public Admin
{
protected:
    std::shared_ptr<qm::AdminInboxController> open()
    {
        net->on("GET", "/api/v1/admin/inbox",
                QByteArray("{\"alertsOn\":true,\"noticesOn\":true,\"messagesOn\":false}"));
        net->on("GET", "/api/v1/admin/alerts", QByteArray("{\"items\":[],\"totalPages\":1}"));
        auto service = qm::test::noticesOver(net);
        registry.lazyPut<qm::AdminInboxController>(
            [service] { return std::make_shared<qm::AdminInboxController>(service, true, true, false); });
        return registry.find<qm::AdminInboxController>();
    }
};

TEST_F(Inbox, AFilterChangeDropsTheOldFirstPage)
{
    net->on("GET", "/api/v1/admin/notices?filter=ALL", noticePage({"n1", "n2"}, 3));
    net->on("GET", "/api/v1/admin/notices?filter=NEW_REPLIES", noticePage({"n9"}, 1));
    net->hold("GET", "/api/v1/admin/notices?filter=ALL");
    auto c = open();
    ASSERT_TRUE(qm::test::spinUntil([&] { return net->heldCount() == 1; }));
    c->setNoticeFilter(qm::AdminInboxController::newRepliesFilter);
    ASSERT_TRUE(qm::test::spinUntil([&] { return !c->notices.items().empty(); }));
    net->release("GET", "/api/v1/admin/notices?filter=ALL");
    qm::test::spin(30);
    EXPECT_EQ(itemIds(c->notices.items()), QStringList{u"n9"_s});
    EXPECT_EQ(c->notices.pageCount(), 1);
    EXPECT_EQ(c->notices.nextPage(), 1);
    EXPECT_FALSE(c->notices.more());
    EXPECT_FALSE(c->notices.loading());
}

TEST_F(Inbox, AShowMoreInFlightIsDroppedByAFilterChange)
{
    net->on("GET", "/api/v1/admin/notices?filter=ALL&page=0", noticePage({"n1", "n2"}, 3));
    net->on("GET", "/api/v1/admin/notices?filter=ALL&page=1", noticePage({"n3", "n4"}, 3));
    net->on("GET", "/api/v1/admin/notices?filter=NEW_REPLIES", noticePage({"n9"}, 1));
    auto c = open();
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->notices.items().size() == 2; }));
    net->hold("GET", "/api/v1/admin/notices?filter=ALL&page=1");
    c->launch(c->moreNotices());
    ASSERT_TRUE(qm::test::spinUntil([&] { return net->heldCount() == 1; }));
    c->setNoticeFilter(qm::AdminInboxController::newRepliesFilter);
    ASSERT_TRUE(qm::test::spinUntil([&] { return itemIds(c->notices.items()) == QStringList{u"n9"_s}; }));
    net->release("GET", "/api/v1/admin/notices?filter=ALL&page=1");
    qm::test::spin(30);
    EXPECT_EQ(itemIds(c->notices.items()), QStringList{u"n9"_s});
    EXPECT_EQ(c->notices.nextPage(), 1);
    EXPECT_FALSE(c->notices.loading());
}

TEST_F(Inbox, ShowMoreLeavesOutWhatIsListedAndAFailureChangesNothing)
{
    net->on("GET", "/api/v1/admin/notices?filter=ALL&page=0", noticePage({"n1", "n2"}, 3));
    net->on("GET", "/api/v1/admin/notices?filter=ALL&page=1", noticePage({"n2", "n3"}, 3));
    net->on("GET", "/api/v1/admin/notices?filter=ALL&page=2",
            [](const qm::api::ApiRequest&) { return HeldTransport::error(503, "DOWN", "Resting."); });
    auto c = open();
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->notices.items().size() == 2; }));
    c->launch(c->moreNotices());
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->notices.items().size() == 3; }));
    EXPECT_EQ(itemIds(c->notices.items()), (QStringList{u"n1"_s, u"n2"_s, u"n3"_s}));
    c->launch(c->moreNotices());
    ASSERT_TRUE(qm::test::spinUntil([&] { return !c->notices.loading(); }));
    qm::test::spin(10);
    EXPECT_EQ(c->notices.items().size(), 3u);
    EXPECT_EQ(c->notices.nextPage(), 2);
    EXPECT_FALSE(c->notices.error());
}

TEST_F(Inbox, TheTabsFollowTheSwitchesAndTheSummary)
{
    auto c = open();
    ASSERT_TRUE(qm::test::spinUntil([&] { return c->summary().has_value(); }));
    EXPECT_EQ(c->tabs(),
              (std::vector<int>{qm::AdminInboxController::alertsTab, qm::AdminInboxController::noticesTab}));
    EXPECT_EQ(net->count("GET", "/api/v1/admin/inbox/direct"), 0);
    qm::AdminInboxController onlyAlerts(qm::test::noticesOver(net), true, false, false);
    EXPECT_EQ(onlyAlerts.paneTab(), qm::AdminInboxController::alertsTab);
    onlyAlerts.tab.set(qm::AdminInboxController::noticesTab);
    EXPECT_EQ(onlyAlerts.paneTab(), qm::AdminInboxController::alertsTab);
}

TEST_F(Admin, APersonMessageRetryKeepsItsRequestIdUntilTheTextChanges)
{
    int posts = 0;
    net->on("POST", "/api/v1/admin/inbox/direct", [&posts](const qm::api::ApiRequest&) {
        ++posts;
        return posts < 3 ? HeldTransport::error(503, "DOWN", "Resting.")
                         : HeldTransport::json(200, "{\"threadId\":\"thread-new\"}");
    });
    auto c = make<qm::MessagePersonController>();
    qm::api::MessagePersonDto ada;
    ada.userId = u"u-ada"_s;
    ada.name = u"Ada Obi"_s;
    ada.canMessage = true;
    c->choose(ada);
    c->messageText.set(u"Hello Ada"_s);
    auto idOf = [&](int n) {
        int seen = 0;
        for (const auto& r : net->sent)
            if (r.method == "POST" && ++seen == n)
                return QJsonDocument::fromJson(r.body.value_or(QByteArray()))
                    .object()
                    .value("clientRequestId")
                    .toString();
        return QString();
    };
    c->launch(c->send());
    ASSERT_TRUE(qm::test::spinUntil([&] { return posts == 1 && !c->sending(); }));
    c->launch(c->send());
    ASSERT_TRUE(qm::test::spinUntil([&] { return posts == 2 && !c->sending(); }));
    EXPECT_FALSE(idOf(1).isEmpty());
    EXPECT_EQ(idOf(1), idOf(2));
    c->messageText.set(u"Hello Ada, one more thing"_s);
    c->launch(c->send());
    ASSERT_TRUE(qm::test::spinUntil([&] { return posts == 3 && !c->sending(); }));
    EXPECT_NE(idOf(3), idOf(2));
    EXPECT_TRUE(c->messageText().isEmpty());
    EXPECT_FALSE(c->requestKey());
}

} // namespace
