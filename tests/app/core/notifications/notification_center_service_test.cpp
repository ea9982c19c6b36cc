// The notifications API wrapper and the notification centre over the real HTTP client and a
// fake adapter: the wire forms, the unread count and when it lists notifications, the
// forgetting of saved scores for new score-change notifications, failures, and the clearing at
// sign-out that drops answers still on their way.
#include "app/core/notifications/notification_center_service.h"

#include "app/core/http/api_http_client.h"
#include "app/core/notifications/notification_service.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"

#include "fake_send_adapter.h"
#include "http_test_support.h"
#include "notification_fakes.h"
#include "qt_printers.h"

#include "test_client.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

Q_LOGGING_CATEGORY(lcCentreTest, "test.notificationCentre")

using qm::NotificationCenterService;
using qm::NotificationService;
using qm::api::ApiRequest;
using qm::testing::CountingScoreChangeService;
using qm::testing::FakeSendAdapter;
using qm::testing::finish;
using qm::testing::spinUntil;
using qm::testing::startTask;

const QString kList = QStringLiteral("/api/v1/notifications");
const QString kCount = QStringLiteral("/api/v1/notifications/unread-count");
const QString kReadAll = QStringLiteral("/api/v1/notifications/read-all");

QByteArray countJson(qint64 count) { return QStringLiteral(R"({"count":%1})").arg(count).toUtf8(); }

QJsonObject notification(const QString& id, const QString& type)
{
    QJsonObject item{{QStringLiteral("type"), type}, {QStringLiteral("title"), QStringLiteral("Scores")},
                                                      {QStringLiteral("read"), false}};
    if (!id.isEmpty()) item.insert(QStringLiteral("id"), id);
    return item;
}

QByteArray pageJson(const QJsonArray& items)
{
    const QJsonObject page{{QStringLiteral("items"), items},
                            {QStringLiteral("page"), 0}, {QStringLiteral("size"), 20},
                                                          {QStringLiteral("totalElements"), items.size()},
                                                           {QStringLiteral("totalPages"), 1}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

QString queryValue(const ApiRequest& request, const QString& name)
{
    for (const auto& [key, value] : request.query)
        if (key == name) return value;
    return {};
}

class NotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client = qm::testing::makeTestClient(tokens, adapter, &registry);
        notifications = std::make_shared<NotificationService>(
            std::make_shared<qm::api::NotificationsApi>(client->transport()));
        centre = std::make_shared<NotificationCenterService>(notifications, scores, &registry);
        adapter->setHandler([this](const ApiRequest& r) {
            if (r.path == kCount) return FakeSendAdapter::answer(countStatus, countJson(serverCount));
            if (r.path == kList) return FakeSendAdapter::answer(listStatus, pageJson(unreadItems));
            if (r.path == kReadAll) return FakeSendAdapter::answer(200, countJson(0));
            return FakeSendAdapter::answer(204);
        });
    }

    // The centre shows `n` after a quiet refresh (nothing listed).
    void startAt(qint64 n)
    {
        serverCount = n;
        unreadItems = QJsonArray();
        ASSERT_TRUE(finish(centre->refresh())->succeeded());
        ASSERT_EQ(centre->unread.peek(), n);
        scores->forgotten = 0;
        listBaseline = adapter->countTo(kList);
    }

    // The list requests since startAt().
    int listed() const { return adapter->countTo(kList) - listBaseline; }

    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    std::shared_ptr<qm::TokenStorageService> tokens =
        std::make_shared<qm::TokenStorageService>(std::make_shared<qm::MemorySecureStore>());
    qm::ServiceRegistry registry;
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<CountingScoreChangeService> scores = std::make_shared<CountingScoreChangeService>();
    std::shared_ptr<NotificationCenterService> centre;

    qint64 serverCount = 0;
    int countStatus = 200;
    int listStatus = 200;
    QJsonArray unreadItems;
    int listBaseline = 0;
};

// --- The API wrapper ---

TEST_F(NotificationTest, ListAsksForTheFirstPageOfTwentyAndDecodesIt)
{
    unreadItems = {notification(QStringLiteral("n1"), QStringLiteral("SCORE_CHANGED")),
                                notification(QStringLiteral("n2"), QStringLiteral("NOTICE"))};

    const auto page = finish(notifications->list(/*unreadOnly=*/true));
    ASSERT_TRUE(page->succeeded());
    ASSERT_EQ(page->value->items.size(), 2u);
    EXPECT_EQ(page->value->items[0].id, QStringLiteral("n1"));
    EXPECT_EQ(page->value->items[1].type, QStringLiteral("NOTICE"));

    ASSERT_TRUE(finish(notifications->list(/*unreadOnly=*/false))->succeeded());
    const auto& sent = adapter->requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].method, QByteArray("GET"));
    EXPECT_EQ(queryValue(sent[0], QStringLiteral("unreadOnly")), QStringLiteral("true"));
    EXPECT_EQ(queryValue(sent[0], QStringLiteral("page")), QStringLiteral("0"));
    EXPECT_EQ(queryValue(sent[0], QStringLiteral("size")), QStringLiteral("20"));
    EXPECT_EQ(queryValue(sent[1], QStringLiteral("unreadOnly")), QStringLiteral("false"));
}

TEST_F(NotificationTest, CountsReadZeroWhenTheAnswerHasNone)
{
    adapter->setHandler([](const ApiRequest& r) {
        if (r.path == kCount || r.path == kReadAll) return FakeSendAdapter::answer(200, "{}");
        return FakeSendAdapter::answer(404);
    });
    EXPECT_EQ(finish(notifications->unreadCount())->value, 0);
    EXPECT_EQ(finish(notifications->markAllRead())->value, 0);

    adapter->setHandler([](const ApiRequest& r) {
        return FakeSendAdapter::answer(200, r.path == kReadAll ? countJson(2) : countJson(7));
    });
    EXPECT_EQ(finish(notifications->unreadCount())->value, 7);
    EXPECT_EQ(finish(notifications->markAllRead())->value, 2);
    EXPECT_EQ(adapter->requests().last().method, QByteArray("POST"));
}

TEST_F(NotificationTest, MarkReadPostsForTheOneNotificationAndRefusesAnEmptyId)
{
    ASSERT_TRUE(finish(notifications->markRead(QStringLiteral("n 1/x")))->succeeded());
    ASSERT_EQ(adapter->requests().size(), 1);
    EXPECT_EQ(adapter->requests()[0].method, QByteArray("POST"));
    // The id stays one path segment, whatever it holds.
    EXPECT_EQ(adapter->requests()[0].path, QStringLiteral("/api/v1/notifications/n%201%2Fx/read"));

    const auto empty = finish(notifications->markRead(QString()));
    EXPECT_TRUE(empty->failed());
    EXPECT_TRUE(empty->errorAs<std::invalid_argument>().has_value());
    EXPECT_EQ(adapter->requests().size(), 1);
}

TEST_F(NotificationTest, WrapperPassesServerFailuresOn)
{
    countStatus = 500;
    const auto count = finish(notifications->unreadCount());
    ASSERT_TRUE(count->failed());
    EXPECT_EQ(count->errorAs<qm::api::ApiException>()->statusCode(), 500);
}

// --- The centre ---

// The session warm-up restores the count from the saved copy first: the policy travels with
// both requests of the refresh.
TEST_F(NotificationTest, ARefreshCarriesItsCachePolicyOnEveryRequest)
{
    startAt(0);
    serverCount = 2;
    unreadItems = {notification(QStringLiteral("n1"), QStringLiteral("NOTICE"))};
    const qsizetype before = adapter->requests().size();
    ASSERT_TRUE(finish(centre->refresh(qm::CachePolicy::savedOnly))->succeeded());
    int seen = 0;
    for (const ApiRequest& r : adapter->requests().mid(before)) {
        if (r.path != kCount && r.path != kList) continue;
        ++seen;
        EXPECT_EQ(r.options.extra.value(QStringLiteral("qmCachePolicy")).toString(),
                                        QStringLiteral("savedOnly")) << r.path.toStdString();
    }
    EXPECT_EQ(seen, 2);
}

TEST_F(NotificationTest, ARiseWithANewScoreChangeForgetsSavedScoresOnce)
{
    startAt(3);
    serverCount = 5;
    unreadItems = {notification(
        QStringLiteral("n1"), QStringLiteral("SCORE_CHANGED")),
        notification(QStringLiteral("n2"), QStringLiteral("NOTICE")),
                     notification(QString(), QStringLiteral("CLASS_SCORES_CHANGED"))}; // no id: not counted

    ASSERT_TRUE(finish(centre->refresh())->succeeded());
    EXPECT_EQ(centre->unread.peek(), 5);
    EXPECT_EQ(listed(), 1);
    EXPECT_EQ(scores->forgotten, 1);
    EXPECT_TRUE(centre->handled(QStringLiteral("n1")));
    EXPECT_FALSE(centre->handled(QStringLiteral("n2")));

    // A later rise that lists only the same notification forgets nothing more.
    serverCount = 6;
    ASSERT_TRUE(finish(centre->refresh())->succeeded());
    EXPECT_EQ(listed(), 2);
    EXPECT_EQ(scores->forgotten, 1);

    // A new class-wide score change does.
    serverCount = 7;
    unreadItems.append(notification(QStringLiteral("n3"), QStringLiteral("CLASS_SCORES_CHANGED")));
    ASSERT_TRUE(finish(centre->refresh())->succeeded());
    EXPECT_EQ(scores->forgotten, 2);
}

TEST_F(NotificationTest, ACountThatFallsOrStaysNeverListsNotifications)
{
    startAt(4);
    unreadItems = {notification(QStringLiteral("n1"), QStringLiteral("SCORE_CHANGED"))};
    for (const qint64 next : {4, 2, 2, 0}) {
        serverCount = next;
        ASSERT_TRUE(finish(centre->refresh())->succeeded());
        EXPECT_EQ(centre->unread.peek(), next);
    }
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(scores->forgotten, 0);
}

TEST_F(NotificationTest, RefreshSwallowsFailuresAndKeepsTheCount)
{
    startAt(2);

    countStatus = 503;
    serverCount = 9;
    ASSERT_TRUE(finish(centre->refresh())->succeeded());
    EXPECT_EQ(centre->unread.peek(), 2);

    // A failed list after a rise keeps the new count and forgets nothing.
    countStatus = 200;
    listStatus = 500;
    unreadItems = {notification(QStringLiteral("n1"), QStringLiteral("SCORE_CHANGED"))};
    ASSERT_TRUE(finish(centre->refresh())->succeeded());
    EXPECT_EQ(centre->unread.peek(), 9);
    EXPECT_EQ(scores->forgotten, 0);

    // A failing forget is swallowed too.
    listStatus = 200;
    serverCount = 10;
    scores->fails = true;
    ASSERT_TRUE(finish(centre->refresh())->succeeded());
    EXPECT_EQ(scores->forgotten, 1);
}

TEST_F(NotificationTest, ScoreChangeServiceIsFoundWhenRegisteredLater)
{
    auto lookedUp = std::make_shared<NotificationCenterService>(notifications, nullptr, &registry);
    serverCount = 1;
    unreadItems = {notification(QStringLiteral("n1"), QStringLiteral("SCORE_CHANGED"))};
    // Nothing registered: nothing to forget, and no failure.
    ASSERT_TRUE(finish(lookedUp->refresh())->succeeded());
    EXPECT_EQ(lookedUp->unread.peek(), 1);

    auto later = std::make_shared<CountingScoreChangeService>();
    registry.put<qm::ScoreChangeHook>(later);
    serverCount = 2;
    unreadItems.append(notification(QStringLiteral("n2"), QStringLiteral("SCORE_CHANGED")));
    ASSERT_TRUE(finish(lookedUp->refresh())->succeeded());
    EXPECT_EQ(later->forgotten, 1);
}

TEST_F(NotificationTest, MarkOneReadNeverGoesBelowZeroAndClearEmpties)
{
    centre->markOneRead();
    EXPECT_EQ(centre->unread.peek(), 0);

    startAt(2);
    centre->markOneRead();
    EXPECT_EQ(centre->unread.peek(), 1);
    centre->clear();
    EXPECT_EQ(centre->unread.peek(), 0);
}

TEST_F(NotificationTest, AnAnswerArrivingAfterTheSignOutIsDropped)
{
    registry.put<qm::SignOutStep>(NotificationCenterService::signOutStep(centre),
                                  qm::signOutTag(qm::SignOutSlot::NotificationCentre));
    startAt(1);

    // The previous account's count is on its way when the sign-out clears the centre.
    serverCount = 8;
    unreadItems = {notification(QStringLiteral("n1"), QStringLiteral("SCORE_CHANGED"))};
    adapter->holdWhen([](const ApiRequest& r) { return r.path == kCount; });
    const auto late = startTask(centre->refresh());
    ASSERT_TRUE(spinUntil([&] { return adapter->countTo(kCount) == 2; }));

    ASSERT_TRUE(finish(qm::runSignOutStep(&registry, qm::SignOutSlot::NotificationCentre, std::nullopt,
                                          &lcCentreTest()))
                    ->succeeded());
    EXPECT_EQ(centre->unread.peek(), 0);

    adapter->release();
    ASSERT_TRUE(spinUntil([&] { return late->done; }));
    EXPECT_TRUE(late->succeeded());
    EXPECT_EQ(centre->unread.peek(), 0);
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(scores->forgotten, 0);

    // The next refresh, for whoever is signed in now, counts again.
    adapter->holdWhen([](const ApiRequest&) { return false; });
    serverCount = 3;
    ASSERT_TRUE(finish(centre->refresh())->succeeded());
    EXPECT_EQ(centre->unread.peek(), 3);
}

} // namespace
