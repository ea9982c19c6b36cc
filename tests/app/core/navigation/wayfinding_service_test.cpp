// Wayfinding: the kept manifest and the Manage badge, the home feed, the Vask pages and the walk
// over archived Vasks, stale answers around sign-out, and the real client against the fake
// service.
#include "app/core/navigation/wayfinding_service.h"

#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/session/sign_out_steps.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include "fake_service_fixture.h"
#include "http_test_support.h"
#include "qt_printers.h"

#include "test_client.h"
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using qm::WayfindingService;
using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::api::RawResponse;
using qm::testing::finish;
using qm::testing::startTask;

// Answers from a handler, after the delay it names (on the process clock), or fails with the
// status it gives (>= 400).
class WayTransport : public qm::api::Transport
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        std::chrono::milliseconds delay{0};
    };
    std::function<Answer(const ApiRequest&)> handler;
    QList<ApiRequest> requests;

    QCoro::Task<RawResponse> send(ApiRequest request) override
    {
        requests.append(request);
        const Answer answer = handler(request);
        if (answer.delay.count() > 0) co_await qm::Clock::instance().sleep(answer.delay);
        RawResponse raw;
        raw.statusCode = answer.status;
        raw.body = answer.body;
        if (answer.status >= 400)
            throw ApiException(ApiExceptionKind::BadResponse, request, QStringLiteral("failed"), raw);
        co_return raw;
    }
};

QString wayQuery(const ApiRequest& request, const char* name)
{
    for (const auto& [key, value] : request.query)
        if (key == QLatin1String(name)) return value;
    return QStringLiteral("<absent>");
}

// A Vask page of `count` items numbered from `first`, with an optional total.
QByteArray wayVaskPage(int first, int count, std::optional<int> total)
{
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        if (i) items += ',';
        items += "{\"id\":\"v" + QByteArray::number(first + i) + "\",\"archived\":true}";
    }
    QByteArray body = "{\"items\":[" + items + "]";
    if (total) body += ",\"total\":" + QByteArray::number(*total);
    return body + "}";
}

class WayfindingServiceTest : public ::testing::Test
{
protected:
    void answerManifest(QByteArray body)
    {
        transport->handler = [body](const ApiRequest&) { return WayTransport::Answer{200, body}; };
    }

    std::shared_ptr<WayTransport> transport = std::make_shared<WayTransport>();
    std::shared_ptr<WayfindingService> shared =
        std::make_shared<WayfindingService>(std::make_shared<qm::api::NavigationApi>(transport));
    WayfindingService& wayfinding = *shared;
};

TEST_F(WayfindingServiceTest, CountsWhatWaitsUnderTheFirstManageTab)
{
    struct Case
    {
        const char* manifest;
        bool hasManage;
        qint64 waiting;
    };
    const std::vector<Case> cases = {
        {R"({"tabs":[{"key":"home"},{"key":"manage","destinations":[{"key":"a","pending":3},{"key":"b"},{"key":"c","pending":2}]}]})",
         true, 5},
        {R"({"tabs":[{"key":"home"}]})", false, 0}, // also after it was true
        {R"({"tabs":[{"key":"manage","destinations":[{"pending":1}]},{"key":"manage","destinations":[{"pending":9}]}]})",
         true, 1},
        {R"({"tabs":[{"key":"manage"}]})", true, 0},
        {R"({"tabs":[{"key":"Manage","destinations":[{"pending":4}]}]})", false, 0},
        {R"({})", false, 0},
    };
    for (const Case& c : cases) {
        answerManifest(c.manifest);
        auto probe = finish(wayfinding.refresh());
        ASSERT_TRUE(probe->succeeded()) << c.manifest;
        EXPECT_EQ(wayfinding.hasManage().peek(), c.hasManage) << c.manifest;
        EXPECT_EQ(wayfinding.manageWaiting().peek(), c.waiting) << c.manifest;
        ASSERT_TRUE(wayfinding.manifest());
        EXPECT_EQ(*wayfinding.manifest(), *probe->value);
    }
    EXPECT_EQ(transport->requests.last().method, QByteArray("GET"));
    EXPECT_EQ(transport->requests.last().path, QStringLiteral("/api/v1/me/navigation"));
}

TEST_F(WayfindingServiceTest, AFailedRefreshKeepsWhatWasThere)
{
    answerManifest(R"({"tabs":[{"key":"manage","destinations":[{"pending":2}]}]})");
    ASSERT_TRUE(finish(wayfinding.refresh())->succeeded());
    const auto kept = wayfinding.manifest();

    for (const WayTransport::Answer& failure :
         {WayTransport::Answer{500, R"({"code":"BOOM"})"}, WayTransport::Answer{200, {}},
          WayTransport::Answer{200, "null"}, WayTransport::Answer{200, R"({"tabs":"not a list"})"}}) {
        transport->handler = [failure](const ApiRequest&) { return failure; };
        auto probe = finish(wayfinding.refresh());
        EXPECT_TRUE(probe->failed()) << failure.body.constData();
        EXPECT_TRUE(probe->errorAs<ApiException>()) << failure.body.constData();
        EXPECT_EQ(wayfinding.manifest(), kept);
        EXPECT_TRUE(wayfinding.hasManage().peek());
        EXPECT_EQ(wayfinding.manageWaiting().peek(), 2);
    }
}

TEST_F(WayfindingServiceTest, ClearCacheForgetsTheManifestAndTheBadge)
{
    answerManifest(R"({"tabs":[{"key":"manage","destinations":[{"pending":2}]}]})");
    ASSERT_TRUE(finish(wayfinding.refresh())->succeeded());
    int badgeChanges = 0;
    auto stop = wayfinding.manageWaiting().subscribe([&badgeChanges](const qint64&) { ++badgeChanges; });

    wayfinding.clearCache();
    EXPECT_FALSE(wayfinding.manifest());
    EXPECT_FALSE(wayfinding.hasManage().peek());
    EXPECT_EQ(wayfinding.manageWaiting().peek(), 0);
    EXPECT_EQ(badgeChanges, 1);
    stop();
}

TEST_F(WayfindingServiceTest, ARefreshUnderWayAtSignOutAnswersButKeepsNothing)
{
    qm::FakeClock clock;
    qm::ScopedClockOverride useClock(clock);
    transport->handler = [](const ApiRequest&) {
        return WayTransport::Answer{200, R"({"tabs":[{"key":"manage","destinations":[{"pending":4}]}]})",
                                    std::chrono::seconds(1)};
    };
    auto probe = startTask(wayfinding.refresh());
    wayfinding.clearCache();
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(probe->succeeded());
    ASSERT_TRUE(probe->value->tabs);
    EXPECT_FALSE(wayfinding.manifest());
    EXPECT_FALSE(wayfinding.hasManage().peek());
    EXPECT_EQ(wayfinding.manageWaiting().peek(), 0);

    // The next one keeps its answer again.
    auto next = startTask(wayfinding.refresh());
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(next->succeeded());
    EXPECT_EQ(wayfinding.manageWaiting().peek(), 4);
}

TEST_F(WayfindingServiceTest, AnOlderAnswerNeverReplacesANewerOne)
{
    qm::FakeClock clock;
    qm::ScopedClockOverride useClock(clock);
    int sent = 0;
    transport->handler = [&sent](const ApiRequest&) {
        // The first request (the saved look) is slow; the second answers first.
        if (++sent == 1)
            return WayTransport::Answer{200, R"({"tabs":[{"key":"manage","destinations":[{"pending":1}]}]})",
                                        std::chrono::seconds(3)};
        return WayTransport::Answer{200, R"({"tabs":[{"key":"manage","destinations":[{"pending":7}]}]})",
                                    std::chrono::seconds(1)};
    };
    auto saved = startTask(wayfinding.refresh(qm::CachePolicy::savedOnly));
    auto fresh = startTask(wayfinding.refresh());
    clock.advance(std::chrono::seconds(3));
    ASSERT_TRUE(saved->succeeded());
    ASSERT_TRUE(fresh->succeeded());
    EXPECT_EQ(wayfinding.manageWaiting().peek(), 7);
    EXPECT_EQ(qm::cachePolicyOf(transport->requests[0].options), qm::CachePolicy::savedOnly);
    EXPECT_EQ(qm::cachePolicyOf(transport->requests[1].options), qm::CachePolicy::standard);
}

TEST_F(WayfindingServiceTest, FetchesTheHomeFeedAndKeepsNothingOfIt)
{
    transport->handler = [](const ApiRequest&) {
        return WayTransport::Answer{200, R"({"items":[],"vettingSummary":{}})"};
    };
    auto feed = finish(wayfinding.home(qm::CachePolicy::refresh));
    ASSERT_TRUE(feed->succeeded());
    EXPECT_TRUE(feed->value->items);
    EXPECT_EQ(transport->requests.last().path, QStringLiteral("/api/v1/me/home"));
    EXPECT_EQ(qm::cachePolicyOf(transport->requests.last().options), qm::CachePolicy::refresh);
    EXPECT_FALSE(wayfinding.manifest());

    transport->handler = [](const ApiRequest&) { return WayTransport::Answer{204, {}}; };
    EXPECT_TRUE(finish(wayfinding.home())->errorAs<ApiException>());
}

TEST_F(WayfindingServiceTest, ReadsOnePageOfCurrentVasks)
{
    transport->handler = [](const ApiRequest&) { return WayTransport::Answer{200, wayVaskPage(0, 2, 2)}; };
    auto first = finish(wayfinding.vasks());
    ASSERT_TRUE(first->succeeded());
    EXPECT_EQ(first->value->items->size(), 2u);
    auto third = finish(wayfinding.vasks(2));
    ASSERT_TRUE(third->succeeded());

    ASSERT_EQ(transport->requests.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(transport->requests[i].path, QStringLiteral("/api/v1/me/vasks"));
        EXPECT_EQ(wayQuery(transport->requests[i], "page"),
                  i == 0 ? QStringLiteral("0") : QStringLiteral("2"));
        EXPECT_EQ(wayQuery(transport->requests[i], "size"), QStringLiteral("50"));
        EXPECT_EQ(wayQuery(transport->requests[i], "archived"), QStringLiteral("false"));
    }
    transport->handler = [](const ApiRequest&) { return WayTransport::Answer{200, {}}; };
    EXPECT_TRUE(finish(wayfinding.vasks())->errorAs<ApiException>());
}

TEST_F(WayfindingServiceTest, WalksTheArchivedVasksPageByPage)
{
    struct Case
    {
        const char* what;
        std::function<QByteArray(int page)> page;
        int pagesRead;
        size_t collected;
    };
    const std::vector<Case> cases = {
        {"total 120", [](int page) { return wayVaskPage(page * 50, page < 2 ? 50 : 20, 120); }, 3, 120},
        {"total 5000, always full", [](int page) { return wayVaskPage(page * 50, 50, 5000); }, 40, 2000},
        {"no total", [](int page) { return wayVaskPage(page * 50, 50, std::nullopt); }, 1, 50},
        {"an empty page first", [](int) { return wayVaskPage(0, 0, 10); }, 1, 0},
        {"an empty page before the total",
         [](int page) { return wayVaskPage(page * 50, page == 0 ? 50 : 0, 500); }, 2, 50},
        {"items absent", [](int) { return QByteArray(R"({"total":3})"); }, 1, 0},
    };
    for (const Case& c : cases) {
        transport->requests.clear();
        transport->handler = [&c](const ApiRequest& request) {
            return WayTransport::Answer{200, c.page(wayQuery(request, "page").toInt())};
        };
        auto probe = finish(wayfinding.archivedVasks());
        ASSERT_TRUE(probe->succeeded()) << c.what;
        EXPECT_EQ(transport->requests.size(), c.pagesRead) << c.what;
        EXPECT_EQ(probe->value->size(), c.collected) << c.what;
        for (int i = 0; i < transport->requests.size(); ++i) {
            EXPECT_EQ(wayQuery(transport->requests[i], "page"), QString::number(i)) << c.what;
            EXPECT_EQ(wayQuery(transport->requests[i], "size"), QStringLiteral("50")) << c.what;
            EXPECT_EQ(wayQuery(transport->requests[i], "archived"), QStringLiteral("true")) << c.what;
        }
        if (c.collected > 0) {
            EXPECT_EQ(probe->value->front().id, QStringLiteral("v0")) << c.what;
            EXPECT_EQ(probe->value->back().id, QStringLiteral("v%1").arg(c.collected - 1)) << c.what;
        }
    }
}

TEST_F(WayfindingServiceTest, FailsTheWholeArchivedWalkWhenAPageFails)
{
    for (const WayTransport::Answer& failure :
         {WayTransport::Answer{503, {}}, WayTransport::Answer{200, {}}}) {
        transport->requests.clear();
        transport->handler = [failure](const ApiRequest& request) {
            if (wayQuery(request, "page") == QLatin1String("1")) return failure;
            return WayTransport::Answer{200, wayVaskPage(0, 50, 120)};
        };
        auto probe = finish(wayfinding.archivedVasks());
        EXPECT_TRUE(probe->errorAs<ApiException>()) << failure.status;
        EXPECT_EQ(transport->requests.size(), 2);
    }
}

TEST_F(WayfindingServiceTest, JoinsTheSignOutThroughItsStep)
{
    answerManifest(R"({"tabs":[{"key":"manage","destinations":[{"pending":2}]}]})");
    ASSERT_TRUE(finish(wayfinding.refresh())->succeeded());

    // The registration of the application's start-up.
    qm::ServiceRegistry registry;
    registry.put<qm::SignOutStep>(std::make_shared<qm::WayfindingSignOutStep>(shared),
                                  qm::signOutTag(qm::SignOutSlot::Wayfinding), /*permanent=*/true);
    ASSERT_TRUE(finish(qm::runSignOutStep(&registry, qm::SignOutSlot::Wayfinding, std::nullopt, nullptr))
                    ->succeeded());
    EXPECT_FALSE(wayfinding.manifest());
    EXPECT_FALSE(wayfinding.hasManage().peek());

    // A step that outlives its service does nothing.
    shared.reset();
    EXPECT_TRUE(finish(qm::runSignOutStep(&registry, qm::SignOutSlot::Wayfinding, std::nullopt, nullptr))
                    ->succeeded());
}

// Through the shared client and the network adapter against the fake service.
class WayfindingNetworkTest : public qm::test::FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        client = qm::testing::makeTestClient(
            tokens, std::make_shared<qm::NetworkSendAdapter>(QUrl(baseUrl())), &registry);
        wayfinding = std::make_unique<WayfindingService>(
            std::make_shared<qm::api::NavigationApi>(client->transport()));
    }

    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::TokenStorageService> tokens = std::make_shared<qm::TokenStorageService>(store);
    qm::ServiceRegistry registry;
    std::unique_ptr<qm::ApiHttpClient> client;
    std::unique_ptr<WayfindingService> wayfinding;
};

TEST_F(WayfindingNetworkTest, RefreshesAndPagesOverTheWire)
{
    ASSERT_TRUE(
        finish(tokens->saveTokens(QStringLiteral("acc-1"), QStringLiteral("ref-1"), true))->succeeded());
    service().json(
        "GET", "/api/v1/me/navigation", 200,
        R"({"tabs":[{"key":"home","label":"Home","destinations":[]},)"
        R"({"key":"manage","label":"Manage","destinations":[{"key":"vetting","label":"Vetting","because":["SME"],"pending":6}]}]})");
    service().route("GET", "/api/v1/me/vasks", [](const qm::test::FakeRequest& request) {
        return qm::test::FakeResponse::json(200, wayVaskPage(std::stoi(request.queryValue("page")) * 50,
                                                             request.queryValue("page") == "0" ? 50 : 10, 60)
                                                     .toStdString());
    });

    auto manifest = finish(wayfinding->refresh());
    ASSERT_TRUE(manifest->succeeded());
    EXPECT_TRUE(wayfinding->hasManage().peek());
    EXPECT_EQ(wayfinding->manageWaiting().peek(), 6);
    const auto asked = service().requestsTo("GET", "/api/v1/me/navigation");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].header("Authorization"), "Bearer acc-1");

    auto archived = finish(wayfinding->archivedVasks());
    ASSERT_TRUE(archived->succeeded());
    EXPECT_EQ(archived->value->size(), 60u);
    const auto pages = service().requestsTo("GET", "/api/v1/me/vasks");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].queryValue("page"), "1");
    EXPECT_EQ(pages[1].queryValue("size"), "50");
    EXPECT_EQ(pages[1].queryValue("archived"), "true");

    service().json("GET", "/api/v1/me/navigation", 500, R"({"code":"DOWN","message":"down"})");
    EXPECT_TRUE(finish(wayfinding->refresh())->errorAs<qm::api::ApiException>());
    EXPECT_EQ(wayfinding->manageWaiting().peek(), 6);
}

} // namespace
