// The cache hook inside the client's hook chain: what it answers ends the chain (the hooks
// behind it see nothing), offline answers reach the caller, and a saved-only miss goes
// straight to the caller without a request.
#include "app/core/cache/http_cache_interceptor.h"
#include "app/core/http/http_hook_chain.h"

#include "cache_test_support.h"

#include "qt_printers.h"

#include "quillmere_api_client/src/fake_transport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace qm::cachetest;

namespace {

// Notes every phase it sees and passes everything on.
class CacheChainProbeHook : public qm::HttpHook
{
public:
    QCoro::Task<qm::HttpHookStep> onRequest(qm::api::ApiRequest request, qm::HttpHookChain*) override
    {
        seen.append(u"request " + request.path);
        co_return qm::HttpHookStep::next();
    }
    QCoro::Task<qm::HttpHookStep> onResponse(qm::api::RawResponse, qm::api::ApiRequest request,
                                             qm::HttpHookChain*) override
    {
        seen.append(u"response " + request.path);
        co_return qm::HttpHookStep::next();
    }
    QCoro::Task<qm::HttpHookStep> onError(qm::api::ApiException error, qm::HttpHookChain*) override
    {
        seen.append(u"error " + error.request().path);
        co_return qm::HttpHookStep::next();
    }
    QStringList seen;
};

class HttpCacheInterceptorTest : public CacheFixture
{
protected:
    HttpCacheInterceptorTest()
    {
        adapter = std::make_shared<qm::api::FakeTransport>();
        chain = std::make_shared<qm::HttpHookChain>(adapter);
        first = std::make_shared<CacheChainProbeHook>();
        later = std::make_shared<CacheChainProbeHook>();
        chain->addHook(first);
        chain->addHook(std::make_shared<qm::HttpCacheInterceptor>(cache, status));
        chain->addHook(later);
    }
    qm::api::RawResponse send(qm::api::ApiRequest request)
    {
        return qm::cachetest::finish(chain->send(std::move(request)));
    }

    std::shared_ptr<qm::api::FakeTransport> adapter;
    std::shared_ptr<qm::HttpHookChain> chain;
    std::shared_ptr<CacheChainProbeHook> first;
    std::shared_ptr<CacheChainProbeHook> later;
};

TEST_F(HttpCacheInterceptorTest, ASavedAnswerEndsTheChainWithoutARequest)
{
    adapter->respondWith(200, R"({"items":["c1"]})");
    EXPECT_EQ(send(getRequest("/api/v1/courses")).body, R"({"items":["c1"]})");
    clock.advance(10min);
    const qm::api::RawResponse again = send(getRequest("/api/v1/courses"));
    EXPECT_EQ(again.body, R"({"items":["c1"]})");
    EXPECT_TRUE(again.extra.value("fromCache").toBool());
    EXPECT_EQ(adapter->requests().size(), 1);
    EXPECT_EQ(first->seen, QStringList({"request /api/v1/courses", "response /api/v1/courses",
                                        "request /api/v1/courses"}));
    EXPECT_EQ(later->seen, QStringList({"request /api/v1/courses", "response /api/v1/courses"}));
}

TEST_F(HttpCacheInterceptorTest, OfflineTheCallerGetsTheSavedCopyMarkedStale)
{
    save("/api/v1/me/home", R"({"feed":[1]})");
    adapter->setHandler([](const qm::api::ApiRequest& request) -> qm::api::RawResponse {
        throw qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionTimeout, request,
                                    QStringLiteral("late"));
    });
    const qm::api::RawResponse answer = send(getRequest("/api/v1/me/home"));
    EXPECT_EQ(answer.statusCode, 200);
    EXPECT_EQ(answer.body, R"({"feed":[1]})");
    EXPECT_EQ(answer.extra, (QVariantMap{{"fromCache", true}, {"stale", true}}));
    EXPECT_TRUE(status->servingSavedCopy().peek());
    EXPECT_EQ(later->seen, QStringList({"request /api/v1/me/home"})); // no error reached it

    // The connection is back: the next answer turns the offline state off.
    adapter->setHandler([](const qm::api::ApiRequest&) {
        qm::api::RawResponse ok;
        ok.statusCode = 200;
        ok.body = "{}";
        return ok;
    });
    send(getRequest("/api/v1/users/me"));
    EXPECT_FALSE(status->servingSavedCopy().peek());
}

TEST_F(HttpCacheInterceptorTest, ASavedOnlyMissFailsAtOnceAndOnlyForTheCaller)
{
    try {
        send(getRequest("/api/v1/courses", {}, qm::CachePolicy::savedOnly));
        FAIL() << "no failure";
    } catch (const qm::api::ApiException& error) {
        EXPECT_TRUE(qm::isCacheMiss(error));
    }
    EXPECT_TRUE(adapter->requests().isEmpty());
    EXPECT_TRUE(later->seen.isEmpty());
}

TEST_F(HttpCacheInterceptorTest, NotFoundDropsTheCopyAndReachesTheCaller)
{
    save("/api/v1/courses/c1", "{}");
    adapter->respondWith(404, R"({"message":"gone"})");
    try {
        send(getRequest("/api/v1/courses/c1", {}, qm::CachePolicy::refresh));
        FAIL() << "no failure";
    } catch (const qm::api::ApiException& error) {
        EXPECT_EQ(error.statusCode(), 404);
    }
    EXPECT_FALSE(hasSaved("/api/v1/courses/c1"));
    EXPECT_EQ(later->seen, QStringList({"request /api/v1/courses/c1", "error /api/v1/courses/c1"}));
}

} // namespace
