// The resource service against the fake service: the single-shot upload (its events, its
// headers, a missing upload address), the plain-JSON readers (vetting, tree walk, estimate,
// parse summary), the request values and the count loader with a failing node.
#include "fake_service.h"
#include "task_probe.h"

#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/resources/resource_service.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace qm {
namespace {

using qm::testing::spinUntil;
using qm::testing::watch;

class ResourceServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service.start();
        auto tokens = std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
        auto saved = watch(tokens->saveTokens(QStringLiteral("access"), QStringLiteral("refresh"), true));
        spinUntil([&] { return saved->done; });
        ApiHttpClient::Options options;
        options.adapter = std::make_shared<NetworkSendAdapter>(QUrl(service.baseUrl()));
        options.registry = &registry;
        options.returnToSignIn = [] {};
        client = std::make_unique<ApiHttpClient>(tokens, options);
        ResourceService::Options serviceOptions;
        serviceOptions.allowLoopbackHttp = true;
        resources =
            std::make_shared<ResourceService>(std::make_shared<qm::api::ResourcesApi>(client->transport()),
                                              client->transport(), serviceOptions);
    }
    void TearDown() override { service.stop(); }

    template <class T>
    std::shared_ptr<qm::testing::TaskProbe<T>> finish(QCoro::Task<T> task)
    {
        auto probe = watch(std::move(task));
        EXPECT_TRUE(spinUntil([&] { return probe->done; }));
        return probe;
    }

    struct Collected
    {
        std::vector<UploadProgressEvent> events;
        std::exception_ptr error;
        bool done = false;
    };
    std::shared_ptr<Collected> upload(ResourceFileUpload input)
    {
        auto collected = std::make_shared<Collected>();
        auto events = resources->createAndUploadFile(std::move(input));
        events->listen(
            {.onEvent = [collected](const UploadProgressEvent& e) { collected->events.push_back(e); },
             .onError = [collected](std::exception_ptr e) { collected->error = e; },
             .onDone = [collected] { collected->done = true; }});
        EXPECT_TRUE(spinUntil([&] { return collected->done; }));
        return collected;
    }

    qm::test::FakeService service;
    ServiceRegistry registry;
    std::unique_ptr<ApiHttpClient> client;
    std::shared_ptr<ResourceService> resources;
};

const std::string kResource = R"({"id":"res-9","spaceId":"space-1","resourceType":"FILE","title":"Notes"})";

TEST_F(ResourceServiceTest, SingleShotUploadPutsTheBytesAndCompletesWithTheirHash)
{
    const QByteArray bytes(300000, 'q');
    service.json("POST", "/api/v1/resources", 200,
                 R"({"resource":)" + kResource + R"(,"uploadUrl":")" + service.baseUrl().toStdString() +
                     R"(/blob/res-9?sig=abc"})");
    service.route("PUT", "/blob/:id",
                  [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::noContent(); });
    service.json("POST", "/api/v1/resources/:id/complete-upload", 200, kResource);

    for (const bool withType : {true, false}) {
        SCOPED_TRACE(withType);
        service.clearRequests();
        ResourceFileUpload input{.spaceId = QStringLiteral("space-1"),
                                                           .title = QStringLiteral("Notes"), .bytes = bytes};
        if (withType) input.mimeType = QStringLiteral("application/pdf");
        const auto collected = upload(input);
        ASSERT_FALSE(collected->error);
        ASSERT_GE(collected->events.size(), 4u);
        EXPECT_EQ(collected->events.front().phase, UploadPhase::hashing);
        EXPECT_EQ(collected->events.back().phase, UploadPhase::done);
        EXPECT_EQ(collected->events.back().resource->id, QStringLiteral("res-9"));
        const auto put = service.requestsTo("PUT", "/blob/:id");
        ASSERT_EQ(put.size(), 1u);
        EXPECT_EQ(put[0].body.size(), std::size_t(bytes.size()));
        EXPECT_FALSE(put[0].hasHeader("Authorization"));
        EXPECT_EQ(put[0].hasHeader("content-type"), withType);
        if (withType) {
            EXPECT_EQ(put[0].header("content-type"), "application/pdf");
        }
        const auto created = service.requestsTo("POST", "/api/v1/resources");
        EXPECT_FALSE(created[0].json.object().contains("contentHash"));
        EXPECT_EQ(created[0].json.object().value("sizeBytes").toInteger(), bytes.size());
        const auto completed = service.requestsTo("POST", "/api/v1/resources/:id/complete-upload");
        EXPECT_EQ(completed[0].json.object().value("contentHash").toString(),
                  ContentHasher::sha256Hex(bytes));
    }
}

TEST_F(ResourceServiceTest, SingleShotUploadWithoutAnAddressFailsWithoutAPut)
{
    service.json("POST", "/api/v1/resources", 200, R"({"resource":)" + kResource + "}");
    const auto collected =
        upload({.spaceId = QStringLiteral("space-1"), .title = QStringLiteral("Notes"),
                                                                              .bytes = QByteArray(10, 'x')});
    ASSERT_TRUE(collected->error);
    try {
        std::rethrow_exception(collected->error);
    } catch (const ServiceStateError& e) {
        EXPECT_EQ(e.message(), ResourceService::noUploadUrlMessage);
    } catch (...) {
        ADD_FAILURE() << "another failure";
    }
    EXPECT_TRUE(service.requestsTo("PUT", "/blob/:id").empty());
}

TEST_F(ResourceServiceTest, VettingReadsTruncateAndPercentRoundsHalvesUp)
{
    const std::vector<std::tuple<qint64, qint64, std::optional<int>>> table = {
        {0, 0, std::nullopt}, {8, 3, 38}, {3, 1, 33}, {200, 1, 1}, {2, 2, 100}, {40, 23, 58}, {8, 1, 13}};
    for (const auto& [questions, vetted, percent] : table)
        EXPECT_EQ((ResourceVetting{questions, vetted}.percent()), percent) << questions << "/" << vetted;

    service.json("GET", "/api/v1/resources/:id", 200, R"({"questionCount":8.9,"vettedQuestionCount":null})");
    const auto stat = finish(resources->vettedStat(QStringLiteral("r1")));
    ASSERT_TRUE(stat->succeeded());
    EXPECT_EQ(stat->value->questionCount, 8);
    EXPECT_EQ(stat->value->vettedQuestionCount, 0);

    service.json("GET", "/api/v1/resources/:id", 200, R"({"questionCount":"8"})");
    EXPECT_TRUE(finish(resources->vettedStat(QStringLiteral("r1")))->failed());
}

TEST_F(ResourceServiceTest, TheTreeWalkFindsNestedResourcesAndSkipsThoseWithoutAnId)
{
    service.json("GET", "/api/v1/resources/tree", 200, R"({
        "resources":[{"id":"a","questionCount":4,"vettedQuestionCount":1},{"questionCount":9}],
        "children":[{"resources":[{"id":"b","questionCount":2}],
                     "children":[{"resources":[{"id":"a","questionCount":5,"vettedQuestionCount":5}]}]}]})");
    const auto stats = finish(
        resources->vettedStatsForTree(QStringLiteral("s"), QStringLiteral("COURSE"), QStringLiteral("c")));
    ASSERT_TRUE(stats->succeeded());
    EXPECT_EQ(stats->value->size(), 2);
    EXPECT_EQ(stats->value->value(QStringLiteral("a")).questionCount, 5); // the later entry wins
    EXPECT_EQ(stats->value->value(QStringLiteral("b")).questionCount, 2);
    const auto request = service.requestsTo("GET", "/api/v1/resources/tree").back();
    EXPECT_EQ(request.queryValue("attachedNodeType"), "COURSE");

    EXPECT_TRUE(ResourceService::vettingOfTree(QJsonObject()).isEmpty());
    service.json("GET", "/api/v1/resources/tree", 200, R"({"resources":[3]})");
    EXPECT_TRUE(finish(resources->vettedStatsForTree(
                           QStringLiteral("s"), QStringLiteral("COURSE"), QStringLiteral("c")))->failed());
}

TEST_F(ResourceServiceTest, EstimateAndParseSummaryReads)
{
    service.json("GET", "/api/v1/resources/:id/generation-estimate", 200,
                 R"({"imageCount":3.7,"estimatedCostMinor":1250,"parseable":true,"currency":"GBP"})");
    const auto estimate = finish(resources->getGenerationEstimate(QStringLiteral("r1"), 20));
    ASSERT_TRUE(estimate->succeeded());
    EXPECT_EQ(*estimate->value, (GenerationEstimate{3, 1250}));
    EXPECT_EQ(
        service.requestsTo("GET", "/api/v1/resources/:id/generation-estimate").back().queryValue("count"),
        "20");
    service.json("GET", "/api/v1/resources/:id/generation-estimate", 200, R"({"parseable":"yes"})");
    EXPECT_TRUE(finish(resources->getGenerationEstimate(QStringLiteral("r1"), 20))->failed());

    service.json("GET", "/api/v1/resources/:id/parse-summary", 200,
                 R"({"resourceId":"r1","parseable":true,"pageCount":12})");
    const auto summary = finish(resources->getParseSummary(QStringLiteral("r1")));
    ASSERT_TRUE(summary->succeeded());
    EXPECT_EQ(summary->value->pageCount, 12);
    EXPECT_EQ(summary->value->imageCount, 0);
    EXPECT_EQ(summary->value->summary.resourceId, QStringLiteral("r1"));
    service.route("GET", "/api/v1/resources/:id/parse-summary",
                  [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::noContent(); });
    EXPECT_TRUE(finish(resources->getParseSummary(QStringLiteral("r1")))->failed());
}

TEST_F(ResourceServiceTest, RequestsCarryTheirValuesAndRefuseUnknownOnes)
{
    service.json("GET", "/api/v1/resources", 200, R"({"items":[)" + kResource + R"(],"totalPages":3})");
    const auto page =
        finish(resources->listResources(QStringLiteral("s"), QStringLiteral("MODULE"), QStringLiteral("m")));
    ASSERT_TRUE(page->succeeded());
    EXPECT_EQ(page->value->items.size(), 1u);
    const auto listed = service.requestsTo("GET", "/api/v1/resources").back();
    EXPECT_EQ(listed.queryValue("size"), "100");
    EXPECT_EQ(listed.queryValue("page"), "0");

    service.json("POST", "/api/v1/resources", 200, R"({"resource":)" + kResource + "}");
    const auto link = finish(resources->createLinkOrNoteResource(
        {.spaceId = QStringLiteral("s"), .resourceType = QStringLiteral("LINK"),
                                             .title = QStringLiteral("Site"), .url = QStringLiteral("https://example.org")}));
    ASSERT_TRUE(link->succeeded());
    const QJsonObject sent = service.requestsTo("POST", "/api/v1/resources").back().json.object();
    EXPECT_EQ(sent.value("resourceType").toString(), QStringLiteral("LINK"));
    EXPECT_FALSE(sent.contains("attachedNodeType"));

    service.clearRequests();
    const auto refused = finish(resources->createLinkOrNoteResource(
        {.spaceId = QStringLiteral("s"), .resourceType = QStringLiteral("VIDEO"),
                                                                        .title = QStringLiteral("x")}));
    EXPECT_TRUE(refused->errorAs<ServiceArgumentError>());
    EXPECT_EQ(service.requestCount(), 0u);

    service.json("GET", "/api/v1/resources/count", 200, R"({"count":7})");
    const auto count =
        finish(resources->countResources(QStringLiteral("s"), QStringLiteral("MODULE"), QStringLiteral("m")));
    EXPECT_EQ(count->value, 7);
    EXPECT_EQ(service.requestsTo("GET", "/api/v1/resources/count").back().queryValue("includeDescendants"),
              "true");
}

TEST_F(ResourceServiceTest, TheCountLoaderFillsWhatItGetsAndSwallowsAFailingNode)
{
    service.route("GET", "/api/v1/resources/count", [](const qm::test::FakeRequest& r) {
        if (r.queryValue("attachedNodeId") == "bad")
            return qm::test::FakeResponse::error(500, "INTERNAL", "no");
        return qm::test::FakeResponse::json(
            200, R"({"count":)" + std::to_string(r.queryValue("attachedNodeId").size()) + "}");
    });
    ResourceCountLoader loader(resources);
    loader.counts().set({{QStringLiteral("bad"), 4}});
    const auto loaded =
        finish(loader.load({QStringLiteral("a"), QStringLiteral("bad"), QStringLiteral("ccc")},
                                           QStringLiteral("MODULE"), QStringLiteral("s")));
    EXPECT_TRUE(loaded->succeeded());
    const auto counts = loader.counts().peek();
    EXPECT_EQ(counts.value(QStringLiteral("a")), 1);
    EXPECT_EQ(counts.value(QStringLiteral("ccc")), 3);
    EXPECT_EQ(counts.value(QStringLiteral("bad")), 4); // kept
}

} // namespace
} // namespace qm
