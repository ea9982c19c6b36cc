// The attention centre over the real HTTP client and a fake adapter: the snapshot and the
// badge after an answer, a failure that keeps both, the server having nothing, and the
// generation rule at clear().
#include "app/core/glance/attention_center_service.h"

#include "app/core/glance/attention_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"

#include "fake_send_adapter.h"
#include "http_test_support.h"
#include "log_capture.h"
#include "qt_printers.h"

#include "test_client.h"
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using qm::AttentionCenterService;
using qm::api::ApiRequest;
using qm::testing::FakeSendAdapter;
using qm::testing::finish;
using qm::testing::spinUntil;
using qm::testing::startTask;

const QString kAttention = QStringLiteral("/api/v1/me/attention");
const QByteArray kAnswer =
    R"({"total":7,"items":[{"kind":"disputes","count":5,"label":"5 disputes","route":"/expert/disputes"},)"
    R"({"kind":"unreadChats","count":2,"label":"2 unread chats","route":"/chats"}]})";

QCoro::Task<> recordBadge(std::shared_ptr<std::vector<qint64>> badges, qint64 count)
{
    badges->push_back(count);
    co_return;
}

class AttentionCentreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client = qm::testing::makeTestClient(tokens, adapter, &registry);
        adapter->setHandler([this](const ApiRequest& r) {
            if (r.path == kAttention) return FakeSendAdapter::answer(status, body);
            return FakeSendAdapter::answer(404);
        });
        const auto b = badges;
        centre = std::make_shared<AttentionCenterService>(
            std::make_shared<qm::AttentionService>(
                std::make_shared<qm::api::AttentionApi>(client->transport())),
            [b](qint64 count) { return recordBadge(b, count); });
    }

    void refresh() { ASSERT_TRUE(finish(centre->refresh())->succeeded()); }

    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::TokenStorageService> tokens = std::make_shared<qm::TokenStorageService>(store);
    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    qm::ServiceRegistry registry;
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<std::vector<qint64>> badges = std::make_shared<std::vector<qint64>>();
    std::shared_ptr<AttentionCenterService> centre;
    int status = 200;
    QByteArray body = kAnswer;
};

TEST_F(AttentionCentreTest, PublishesTheAnswerAndSetsTheBadgeToItsTotal)
{
    EXPECT_EQ(centre->snapshot().peek(), std::nullopt);
    refresh();
    ASSERT_EQ(adapter->countTo(kAttention), 1);
    EXPECT_EQ(adapter->requests().front().method, QByteArray("GET"));
    const auto& snapshot = centre->snapshot().peek();
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->total(), 7);
    ASSERT_EQ(snapshot->items().size(), 2u);
    EXPECT_EQ(snapshot->biggest()->kind(), QStringLiteral("disputes"));
    EXPECT_EQ(*badges, std::vector<qint64>({7}));
}

TEST_F(AttentionCentreTest, AFailureKeepsTheLastAnswerAndNothingClearsIt)
{
    qm::testing::LogCapture log(QStringLiteral("AttentionCenterService.debug=true"));
    refresh();

    status = 500;
    body = R"({"message":"down"})";
    refresh();
    ASSERT_TRUE(centre->snapshot().peek().has_value());
    EXPECT_EQ(centre->snapshot().peek()->total(), 7);
    EXPECT_EQ(*badges, std::vector<qint64>({7}));
    const QStringList lines = log.texts(QtDebugMsg, QStringLiteral("AttentionCenterService"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Attention refresh failed; keeping the last answer: ")))
                << lines[0].toStdString();

    // The server having nothing for the user is an answer: no snapshot, badge 0.
    for (const int nothing : {404, 204}) {
        SCOPED_TRACE(nothing);
        status = 200;
        body = kAnswer;
        refresh();
        status = nothing;
        body.clear();
        refresh();
        EXPECT_EQ(centre->snapshot().peek(), std::nullopt);
        EXPECT_EQ(badges->back(), 0);
    }
}

TEST_F(AttentionCentreTest, ClearForgetsTheSnapshotAndDropsALateAnswer)
{
    refresh();
    ASSERT_TRUE(finish(centre->clear())->succeeded());
    EXPECT_EQ(centre->snapshot().peek(), std::nullopt);
    EXPECT_EQ(*badges, std::vector<qint64>({7, 0}));

    adapter->holdWhen([](const ApiRequest& r) { return r.path == kAttention; });
    auto late = startTask(centre->refresh());
    ASSERT_TRUE(spinUntil([this] { return adapter->countTo(kAttention) == 2; }));
    ASSERT_TRUE(finish(centre->clear())->succeeded());
    adapter->release();
    ASSERT_TRUE(spinUntil([&] { return late->done; }));
    EXPECT_TRUE(late->succeeded());
    EXPECT_EQ(centre->snapshot().peek(), std::nullopt);
    EXPECT_EQ(*badges, std::vector<qint64>({7, 0, 0}));
}

} // namespace
