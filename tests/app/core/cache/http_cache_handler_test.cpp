// The response cache's decisions: answering from a fresh or saved copy, the three policies,
// offline answers and the offline state, what is saved and what a change drops, 403/404, and
// that every cache failure falls back to the network.
#include "cache_test_support.h"

#include "qt_printers.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace qm::cachetest;
using Kind = qm::HttpCacheOutcome::Kind;

namespace {

class HttpCacheHandlerTest : public CacheFixture
{
protected:
    qm::HttpCacheOutcome request(qm::api::ApiRequest r)
    {
        return qm::cachetest::finish(handler->onRequest(std::move(r)));
    }
    void respond(qm::api::ApiRequest r, qm::api::RawResponse answer)
    {
        qm::cachetest::finish(handler->onResponse(std::move(r), std::move(answer)));
    }
    qm::HttpCacheOutcome fail(qm::api::ApiException error)
    {
        return qm::cachetest::finish(handler->onError(std::move(error)));
    }
};

TEST_F(HttpCacheHandlerTest, AFreshCopyAnswersWithoutARequestUntilItsKeepTimeEnds)
{
    save("/api/v1/courses", R"({"items":["c1"]})");
    clock.advance(10min);
    const qm::HttpCacheOutcome fresh = request(getRequest("/api/v1/courses"));
    ASSERT_EQ(fresh.kind, Kind::answer);
    EXPECT_EQ(fresh.answer->statusCode, 200);
    EXPECT_EQ(fresh.answer->body, R"({"items":["c1"]})");
    EXPECT_EQ(fresh.answer->header("content-type"), "application/json");
    EXPECT_EQ(fresh.answer->extra, (QVariantMap{{"fromCache", true}}));

    clock.advance(25h);
    EXPECT_EQ(request(getRequest("/api/v1/courses")).kind, Kind::pass);
}

TEST_F(HttpCacheHandlerTest, OnlyAFreshCopyOfASavedGetAnswersAStandardRequest)
{
    save("/api/v1/me/home", "{}"); // keep time zero
    save("/api/v1/tests", "{}", {{"attempted", "false"}});
    save("/api/v1/tests", "{}", {{"attempted", "true"}});
    qm::cachetest::finish(
        store->upsert(cache->keyFor("/api/v1/payments/p1", {}), "{}", clock.now())); // never saved
    // Keep time zero never answers while the network works, not even a copy of this instant.
    EXPECT_EQ(request(getRequest("/api/v1/me/home")).kind, Kind::pass);
    EXPECT_EQ(request(getRequest("/api/v1/tests", {{"attempted", "false"}})).kind, Kind::pass);
    EXPECT_EQ(request(getRequest("/api/v1/tests", {{"attempted", "true"}})).kind, Kind::answer);
    EXPECT_EQ(request(getRequest("/api/v1/payments/p1")).kind, Kind::pass);
    // Only GET reads the cache; the method is compared in upper case.
    EXPECT_EQ(request(makeRequest("POST", "/api/v1/tests", {{"attempted", "true"}})).kind, Kind::pass);
    EXPECT_EQ(request(makeRequest("get", "/api/v1/tests", {{"attempted", "true"}})).kind, Kind::answer);
}

TEST_F(HttpCacheHandlerTest, RefreshAlwaysGoesToTheNetwork)
{
    save("/api/v1/courses", "{}");
    EXPECT_EQ(request(getRequest("/api/v1/courses", {}, qm::CachePolicy::refresh)).kind, Kind::pass);

    // Offline, the copy only turns the offline state on; the failure reaches the caller.
    clock.advance(3min);
    const qm::HttpCacheOutcome offlineRefresh =
        fail(offline(getRequest("/api/v1/courses", {}, qm::CachePolicy::refresh)));
    EXPECT_EQ(offlineRefresh.kind, Kind::pass);
    EXPECT_TRUE(status->servingSavedCopy().peek());
    EXPECT_EQ(status->savedCopyAge().peek(), std::optional<std::chrono::milliseconds>(3min));
}

TEST_F(HttpCacheHandlerTest, SavedOnlyAnswersACopyOfAnyAgeWithItsSavingTime)
{
    const QDateTime savedAt = clock.now();
    save("/api/v1/courses", R"({"a":1})", {{"page", "0"}});
    clock.advance(std::chrono::hours(24 * 30));
    const qm::HttpCacheOutcome outcome =
        request(getRequest("/api/v1/courses", {{"page", "0"}}, qm::CachePolicy::savedOnly));
    ASSERT_EQ(outcome.kind, Kind::answer);
    EXPECT_EQ(outcome.answer->body, R"({"a":1})");
    EXPECT_TRUE(outcome.answer->extra.value("fromCache").toBool());
    EXPECT_FALSE(outcome.answer->extra.contains("stale"));
    const QString text = outcome.answer->extra.value("savedAt").toString();
    EXPECT_EQ(QDateTime::fromString(text, Qt::ISODateWithMs), savedAt) << text.toStdString();
    // A saved-only read never touches the offline state.
    EXPECT_FALSE(status->servingSavedCopy().peek());
}

TEST_F(HttpCacheHandlerTest, SavedOnlyWithoutACopyFailsWithCacheMiss)
{
    CacheLog log;
    save("/api/v1/payments/p1", "{}"); // a path that is never saved has no copy, whatever is stored
    const std::vector<qm::api::ApiRequest> misses{
        getRequest("/api/v1/payments/p1", {}, qm::CachePolicy::savedOnly),
        getRequest("/api/v1/courses", {}, qm::CachePolicy::savedOnly),
        makeRequest("POST", "/api/v1/courses", {}, qm::CachePolicy::savedOnly),
    };
    for (const qm::api::ApiRequest& r : misses) {
        const qm::HttpCacheOutcome outcome = request(r);
        ASSERT_EQ(outcome.kind, Kind::fail) << r.path.toStdString();
        EXPECT_TRUE(qm::isCacheMiss(*outcome.failure));
        EXPECT_EQ(outcome.failure->kind(), qm::api::ApiExceptionKind::Unknown);
        EXPECT_EQ(outcome.failure->request().path, r.path);
    }
    // A read failure counts as no copy.
    save("/api/v1/courses", "{}");
    store->failReads = true;
    const qm::HttpCacheOutcome broken =
        request(getRequest("/api/v1/courses", {}, qm::CachePolicy::savedOnly));
    ASSERT_EQ(broken.kind, Kind::fail);
    EXPECT_TRUE(qm::isCacheMiss(*broken.failure));
    ASSERT_EQ(log.warnings().size(), 1);
    EXPECT_TRUE(log.warnings()[0].startsWith("Cache read failed for /api/v1/courses:"));
    // The miss passes the error phase untouched: the hook sends it on to the caller.
    EXPECT_EQ(fail(*broken.failure).kind, Kind::fail);
}

TEST_F(HttpCacheHandlerTest, OfflineASavedCopyOfAnyAgeAnswersMarkedStaleUntilTheNextAnswer)
{
    CacheLog log;
    save("/api/v1/me/home", R"({"feed":[]})");
    clock.advance(2h + 30s);
    std::vector<bool> seen;
    auto stop = status->servingSavedCopy().subscribe([&](const bool& on) {
        seen.push_back(on);
        // The age is set before the flag turns on.
        if (on) {
            EXPECT_TRUE(status->savedCopyAge().peek().has_value());
        }
    });

    const qm::HttpCacheOutcome outcome = fail(offline(getRequest("/api/v1/me/home")));
    ASSERT_EQ(outcome.kind, Kind::answer);
    EXPECT_EQ(outcome.answer->statusCode, 200);
    EXPECT_EQ(outcome.answer->body, R"({"feed":[]})");
    EXPECT_EQ(outcome.answer->extra, (QVariantMap{{"fromCache", true}, {"stale", true}}));
    EXPECT_TRUE(status->servingSavedCopy().peek());
    EXPECT_EQ(status->savedCopyAge().peek(), std::optional<std::chrono::milliseconds>(2h + 30s));
    EXPECT_EQ(log.infos(), QStringList({"Offline: serving /api/v1/me/home from cache (age 120m)"}));

    // Any answer from the server turns the offline state off.
    respond(makeRequest("POST", "/api/v1/users/me/ping"), okAnswer({}, 204));
    EXPECT_FALSE(status->servingSavedCopy().peek());
    EXPECT_FALSE(status->savedCopyAge().peek().has_value());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    stop();
}

TEST_F(HttpCacheHandlerTest, EveryKindOfMissingAnswerFallsBackToTheCopy)
{
    save("/api/v1/courses", "{}");
    using K = qm::api::ApiExceptionKind;
    for (K kind : {K::ConnectionTimeout, K::SendTimeout, K::ReceiveTimeout, K::Cancel, K::ConnectionError,
                   K::Unknown}) {
        EXPECT_EQ(fail(offline(getRequest("/api/v1/courses"), kind)).kind, Kind::answer)
            << qm::api::toString(kind);
    }
}

TEST_F(HttpCacheHandlerTest, OtherFailuresPassOnAndKeepTheCopy)
{
    save("/api/v1/courses", "{}");
    EXPECT_EQ(fail(statusFailure(getRequest("/api/v1/courses"), 500)).kind, Kind::pass);
    EXPECT_EQ(fail(statusFailure(getRequest("/api/v1/courses"), 401)).kind, Kind::pass);
    EXPECT_TRUE(hasSaved("/api/v1/courses"));
    // Offline without a copy, for a change, or for a path that is never saved: the failure.
    EXPECT_EQ(fail(offline(getRequest("/api/v1/modules"))).kind, Kind::pass);
    EXPECT_EQ(fail(offline(makeRequest("PUT", "/api/v1/courses"))).kind, Kind::pass);
    save("/api/v1/payments/p1", "{}");
    EXPECT_EQ(fail(offline(getRequest("/api/v1/payments/p1"))).kind, Kind::pass);
    EXPECT_FALSE(status->servingSavedCopy().peek());
}

TEST_F(HttpCacheHandlerTest, ForbiddenAndNotFoundDropTheSavedCopy)
{
    CacheLog log;
    save("/api/v1/courses/c1", "{}");
    save("/api/v1/groups/g1", "{}");
    EXPECT_EQ(fail(statusFailure(getRequest("/api/v1/courses/c1"), 404)).kind, Kind::pass);
    EXPECT_EQ(fail(statusFailure(getRequest("/api/v1/groups/g1"), 403)).kind, Kind::pass);
    EXPECT_FALSE(hasSaved("/api/v1/courses/c1"));
    EXPECT_FALSE(hasSaved("/api/v1/groups/g1"));
    EXPECT_FALSE(status->servingSavedCopy().peek());

    // A failed delete is logged; the failure still reaches the caller.
    save("/api/v1/courses/c2", "{}");
    store->failDeletes = true;
    EXPECT_EQ(fail(statusFailure(getRequest("/api/v1/courses/c2"), 404)).kind, Kind::pass);
    ASSERT_EQ(log.warnings().size(), 1);
    EXPECT_TRUE(log.warnings()[0].startsWith("Could not drop the saved copy of /api/v1/courses/c2"));
}

TEST_F(HttpCacheHandlerTest, SuccessfulGetAnswersAreSavedUnderTheirKey)
{
    respond(getRequest("/api/v1/tests", {{"size", "20"}, {"page", "0"}}), okAnswer(R"({"items":[]})"));
    EXPECT_TRUE(store->contains("u1|/api/v1/tests?page=0&size=20"));
    EXPECT_EQ(qm::cachetest::finish(cache->read("u1|/api/v1/tests?page=0&size=20"))->json, R"({"items":[]})");

    // Not saved: another 2xx status, no data, a path that is never saved.
    respond(getRequest("/api/v1/courses"), okAnswer(R"({"x":1})", 201));
    respond(getRequest("/api/v1/modules"), okAnswer({}));
    respond(getRequest("/api/v1/questions/q1"), okAnswer("{}"));
    EXPECT_EQ(store->size(), 1);
}

TEST_F(HttpCacheHandlerTest, ASuccessfulChangeDropsTheTouchedFamiliesOfThisScope)
{
    for (const char* path : {"/api/v1/attempts/a1", "/api/v1/analytics/me", "/api/v1/tests",
                             "/api/v1/groups/g1", "/api/v1/courses/c1"}) {
        save(QString::fromLatin1(path), "{}");
    }
    save("/api/v1/tests", "{}", {{"attempted", "false"}});
    qm::cachetest::finish(store->upsert("u2|/api/v1/tests", "{}", clock.now()));

    respond(makeRequest("POST", "/api/v1/attempts/a1/answers"), okAnswer(R"({"ok":true})"));
    EXPECT_EQ(store->keys(), QStringList({"u1|/api/v1/courses/c1", "u2|/api/v1/tests"}));

    // Also with no status at all; and a change's answer is never saved.
    respond(makeRequest("DELETE", "/api/v1/courses/c1"), okAnswer("{}", 0));
    EXPECT_EQ(store->keys(), QStringList({"u2|/api/v1/tests"}));
}

TEST_F(HttpCacheHandlerTest, CacheFailuresAreLoggedAndTheNetworkPathGoesOn)
{
    CacheLog log;
    save("/api/v1/courses", "{}");
    store->failReads = true;
    EXPECT_EQ(request(getRequest("/api/v1/courses")).kind, Kind::pass);
    EXPECT_EQ(fail(offline(getRequest("/api/v1/courses"))).kind, Kind::pass);
    store->failWrites = true;
    store->failDeletes = true;
    respond(getRequest("/api/v1/courses"), okAnswer("{}"));
    respond(makeRequest("PATCH", "/api/v1/courses/c1"), okAnswer("{}"));
    EXPECT_EQ(log.warnings(),
              QStringList(
                  {"Cache read failed for /api/v1/courses (falling through to network): cache store failure",
                   "Stale cache read failed for /api/v1/courses: cache store failure",
                   "Cache write/invalidate failed for /api/v1/courses (non-fatal): cache store failure",
                   "Cache write/invalidate failed for /api/v1/courses/c1 (non-fatal): cache store failure"}));
}

TEST_F(HttpCacheHandlerTest, AccountsNeverSeeEachOthersAnswers)
{
    qm::cachetest::finish(store->upsert("u2|/api/v1/courses", R"({"owner":"u2"})", clock.now()));
    EXPECT_EQ(request(getRequest("/api/v1/courses")).kind, Kind::pass);
    EXPECT_EQ(fail(offline(getRequest("/api/v1/courses"))).kind, Kind::pass);
    EXPECT_EQ(request(getRequest("/api/v1/courses", {}, qm::CachePolicy::savedOnly)).kind, Kind::fail);

    // After the switch to another account, the earlier account's saved answers are gone.
    save("/api/v1/courses", R"({"owner":"u1"})");
    qm::cachetest::finish(cache->setUserScope("u3"));
    EXPECT_EQ(request(getRequest("/api/v1/courses", {}, qm::CachePolicy::savedOnly)).kind, Kind::fail);
    respond(getRequest("/api/v1/courses"), okAnswer(R"({"owner":"u3"})"));
    EXPECT_EQ(request(getRequest("/api/v1/courses")).answer->body, R"({"owner":"u3"})");
}

} // namespace
