// The dispute, score-change and analytics services: the requests they send (defaults and
// parameters left out), the answers they unwrap, and forgetting re-marked scores one prefix at
// a time.
#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/dispute_service.h"
#include "app/core/attempts/score_change_service.h"
#include "app/core/cache/cache_service.h"
#include "app/core/session/token_storage_service.h"
#include "box_settle.h"
#include "fake_send_adapter.h"
#include "local_db_test_support.h"
#include "test_client.h"

#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace qm {
namespace {

using qm::dbtest::finish;
using qm::testing::FakeSendAdapter;

class StudyServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        finish(tokens->saveTokens(QStringLiteral("access"), QStringLiteral("refresh"), true));
        adapter->setHandler(
            [this](const qm::api::ApiRequest&) { return FakeSendAdapter::answer(200, body); });
        client = qm::testing::makeTestClient(tokens, adapter, &registry);
        const auto transport = client->transport();
        disputes = std::make_shared<DisputeService>(std::make_shared<qm::api::DisputesApi>(transport),
                                                    std::make_shared<qm::api::QuestionsApi>(transport),
                                                    std::make_shared<qm::api::SMEsApi>(transport));
        analytics = std::make_shared<AnalyticsService>(std::make_shared<qm::api::AnalyticsApi>(transport));
    }

    const qm::api::ApiRequest& last() const { return adapter->requests().back(); }
    bool hasQuery(const QString& key, const QString& value) const
    {
        return last().query.contains({key, value});
    }
    bool hasKey(const QString& key) const
    {
        for (const auto& [k, v] : last().query)
            if (k == key) return true;
        return false;
    }

    ServiceRegistry registry;
    std::shared_ptr<TokenStorageService> tokens =
        std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    std::unique_ptr<ApiHttpClient> client;
    std::shared_ptr<DisputeService> disputes;
    std::shared_ptr<AnalyticsService> analytics;
    QByteArray body = QByteArrayLiteral("{}");
};

TEST_F(StudyServicesTest, DisputeListsAskWithTheirDefaults)
{
    body = R"({"items":[{"id":"d1"}],"page":0})";
    const auto mine = finish(disputes->listMine());
    EXPECT_EQ(last().path, "/api/v1/disputes");
    EXPECT_TRUE(hasQuery("status", "ALL"));
    EXPECT_TRUE(hasQuery("page", "0"));
    EXPECT_TRUE(hasQuery("size", "20"));
    EXPECT_EQ(mine.items.size(), 1u);
    EXPECT_EQ(mine.total, 1);

    finish(disputes->classDisputes("s1", 1, 0, "OPEN"));
    EXPECT_EQ(last().path, "/api/v1/spaces/s1/disputes");
    EXPECT_TRUE(hasQuery("status", "OPEN"));
    EXPECT_TRUE(hasQuery("page", "0"));
    EXPECT_TRUE(hasQuery("size", "1"));

    finish(disputes->myQueue());
    EXPECT_EQ(last().path, "/api/v1/smes/me/disputes");
    EXPECT_TRUE(hasQuery("includeTaken", "true"));
    EXPECT_TRUE(hasQuery("page", "0"));
    EXPECT_TRUE(hasQuery("size", "20"));
    EXPECT_FALSE(hasKey("questionId"));

    finish(disputes->messages("d1", 2));
    EXPECT_EQ(last().path, "/api/v1/disputes/d1/messages");
    EXPECT_TRUE(hasQuery("page", "2"));
    EXPECT_TRUE(hasQuery("size", "20"));
}

TEST_F(StudyServicesTest, TheTutorQueueCountsItsItemsWithoutATotal)
{
    body = R"({"items":[{"id":"a"},{"id":"b"},{"id":"c"}]})";
    const TutorQueue queue = finish(disputes->tutorQueue(0, "OPEN"));
    EXPECT_EQ(queue.items.size(), 3u);
    EXPECT_EQ(queue.total, 3);
    body = R"({"items":[{"id":"a"}],"totalElements":41})";
    EXPECT_EQ(finish(disputes->tutorQueue(1, "OPEN")).total, 41);
    body = "";
    EXPECT_TRUE(finish(disputes->myQueue("q1")).empty());
    EXPECT_TRUE(hasQuery("questionId", "q1"));
}

TEST_F(StudyServicesTest, VotesAndRulingsCarryOnlyWhatIsGiven)
{
    body = R"({"id":"f1"})";
    finish(disputes->vote("q1", "f1", false));
    EXPECT_EQ(last().path, "/api/v1/questions/q1/flags/f1/votes");
    EXPECT_EQ(*last().body, R"({"agree":false})");

    body = R"({"result":"UPHELD","disputes":1})";
    EXPECT_EQ(finish(disputes->ruleAsTutor("d1", std::nullopt, "UPHELD", {.keyOptionId = "o2"})).disputes, 1);
    EXPECT_EQ(last().path, "/api/v1/disputes/d1/tutor-ruling");
    EXPECT_EQ(*last().body, R"({"outcome":"UPHELD","keyOptionId":"o2"})");

    body = "";
    EXPECT_THROW(finish(disputes->escalateDispute("d1")), qm::api::ApiException); // no body
}

TEST_F(StudyServicesTest, AnalyticsDefaultsAndEmptyAnswers)
{
    body = "";
    EXPECT_TRUE(finish(analytics->classTestResults("t1")).empty());
    EXPECT_EQ(last().path, "/api/v1/analytics/class-tests/t1/results");
    EXPECT_TRUE(hasQuery("basis", "LATEST"));
    EXPECT_TRUE(finish(analytics->classTests("s1")).empty());

    body = R"({"items":[{"questionId":"q1"}],"totalElements":9,"totalPages":1})";
    const auto page = finish(analytics->classTestQuestionResults("BEST", 3, "t1"));
    EXPECT_EQ(page.total, 9);
    EXPECT_TRUE(hasQuery("basis", "BEST"));
    EXPECT_TRUE(hasQuery("page", "3"));
    EXPECT_TRUE(hasQuery("size", "50"));

    finish(analytics->questionChoiceStudents("LATEST", std::nullopt, 0, "q1", "t1"));
    EXPECT_EQ(last().path, "/api/v1/analytics/class-tests/t1/questions/q1/students");
    EXPECT_FALSE(hasKey("choice"));

    body = "{}";
    finish(analytics->getPerformanceSummary(true, "s1"));
    EXPECT_TRUE(hasQuery("aggregate", "true"));
    EXPECT_FALSE(hasKey("nodeId"));
    EXPECT_FALSE(hasKey("nodeType"));
}

// A store whose deletions under one path fail.
class FailingPrefixStore : public MemoryCacheStore
{
public:
    QString failing;
    [[nodiscard]] QCoro::Task<> removeByKeyPrefix(QString keyPrefix) override
    {
        if (keyPrefix.endsWith(failing)) throw std::runtime_error("cache store failure");
        co_await MemoryCacheStore::removeByKeyPrefix(keyPrefix);
    }
};

TEST_F(StudyServicesTest, ScoreChangesAndForgettingRemarkedScores)
{
    QTemporaryDir folder;
    auto box = KeyValueBox::open(folder.path(), QStringLiteral("default"));
    auto store = std::make_shared<FailingPrefixStore>();
    store->failing = QStringLiteral("/api/v1/analytics");
    auto cache = std::make_shared<CacheService>(store, *box);
    const auto transport = client->transport();
    ScoreChangeService changes(std::make_shared<qm::api::AdminApi>(transport),
                               std::make_shared<qm::api::AnalyticsApi>(transport), cache,
                               std::make_shared<qm::api::QuestionsApi>(transport));

    finish(changes.classScoreChanges("s1", std::nullopt, 0));
    EXPECT_EQ(last().path, "/api/v1/spaces/s1/score-changes");
    EXPECT_FALSE(hasKey("keyChangeId"));
    EXPECT_TRUE(hasQuery("size", "20"));
    finish(changes.classScoreChanges("s1", "k1", 2));
    EXPECT_TRUE(hasQuery("keyChangeId", "k1"));

    const QString scope = cache->userScope();
    const QStringList paths{"/api/v1/attempts/a1", "/api/v1/analytics/performance",
                            "/api/v1/groups/g1",   "/api/v1/study-plans/p1",
                            "/api/v1/me/home",     "/api/v1/courses/c1"};
    for (const QString& path : paths)
        finish(store->upsert(scope + "|" + path, "{}", QDateTime::currentDateTimeUtc()));
    finish(changes.forgetRemarkedScores()); // never fails
    EXPECT_EQ(store->keys(),
              (QStringList{scope + "|/api/v1/analytics/performance", scope + "|/api/v1/courses/c1"}));
    qm::testing::settleBox(*box);
}

} // namespace
} // namespace qm
