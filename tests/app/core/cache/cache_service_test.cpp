// The store of saved answers: keys, ages, per-account scope and its switch, dropping by path
// prefix within the scope, and the 600-newest limit.
#include "cache_test_support.h"

#include "qt_printers.h"

#include <QJsonValue>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;
using namespace qm::cachetest;

namespace {

class CacheServiceTest : public CacheFixture
{};

// A device clearer's work: notes its name, then fails when asked to.
QCoro::Task<> noteDeviceClear(std::vector<QString>* calls, QString name, bool fail)
{
    calls->push_back(name);
    if (fail) throw std::runtime_error("A saved question picture could not be removed");
    co_return;
}

TEST_F(CacheServiceTest, KeysCarryTheScopeAndTheSortedQuery)
{
    EXPECT_EQ(cache->keyFor("/api/v1/tests", {{"size", "20"}, {"page", "0"}}),
              "u1|/api/v1/tests?page=0&size=20");
    EXPECT_EQ(cache->keyFor("/api/v1/courses", {}), "u1|/api/v1/courses");
    // Sorted as whole "key=value" texts; repeated keys stay; values are not encoded.
    EXPECT_EQ(qm::CacheService::makeKey("-", "/p", {{"ab", "1"}, {"a", "10"}, {"a", "2"}, {"q", "x y&z"}}),
              "-|/p?a=10&a=2&ab=1&q=x y&z");
    // The order the caller gave does not matter.
    EXPECT_EQ(cache->keyFor("/p", {{"b", "1"}, {"a", "1"}}), cache->keyFor("/p", {{"a", "1"}, {"b", "1"}}));
}

TEST_F(CacheServiceTest, ReadGivesTheAgeAndFreshness)
{
    const QString key = cache->keyFor("/api/v1/courses", {});
    EXPECT_FALSE(qm::cachetest::finish(cache->read(key)).has_value());
    const QDateTime savedAt = clock.now();
    qm::cachetest::finish(cache->write(key, R"({"items":[1]})"));
    clock.advance(10min);

    const std::optional<qm::CachedPayload> saved = qm::cachetest::finish(cache->read(key));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->json, R"({"items":[1]})");
    EXPECT_EQ(saved->age, 10min);
    EXPECT_EQ(saved->savedAt, savedAt);
    EXPECT_TRUE(saved->isFreshFor(10min)); // at most the keep time
    EXPECT_FALSE(saved->isFreshFor(9min));
    // Reading leaves the row as it was.
    EXPECT_EQ(qm::cachetest::finish(cache->read(key))->json, R"({"items":[1]})");

    // A second write replaces the row and restarts its age.
    qm::cachetest::finish(cache->write(key, R"({"items":[2]})"));
    EXPECT_EQ(qm::cachetest::finish(cache->read(key))->json, R"({"items":[2]})");
    EXPECT_EQ(qm::cachetest::finish(cache->read(key))->age, 0ms);
}

TEST_F(CacheServiceTest, InvalidatePrefixDropsOnlyThisScopesRowsUnderThePrefix)
{
    for (const char* key : {"u1|/api/v1/tests", "u1|/api/v1/tests/t1?x=1", "u1|/api/v1/groups/g1",
                            "u2|/api/v1/tests", "u10|/api/v1/tests"}) {
        qm::cachetest::finish(store->upsert(QString::fromLatin1(key), "{}", clock.now()));
    }
    qm::cachetest::finish(cache->invalidatePrefix("/api/v1/tests"));
    EXPECT_EQ(store->keys(), QStringList({"u10|/api/v1/tests", "u1|/api/v1/groups/g1", "u2|/api/v1/tests"}));
}

TEST_F(CacheServiceTest, PrefixesMatchLiterallyNotAsPatterns)
{
    // LIKE wildcards in a scope or path must not widen the match.
    qm::cachetest::finish(cache->setUserScope("u_1"));
    qm::cachetest::finish(store->upsert("uX1|/api/v1/tests", "{}", clock.now()));
    qm::cachetest::finish(store->upsert("u_1|/api/v1/tests%2F", "{}", clock.now()));
    qm::cachetest::finish(store->upsert("u_1|/api/v1/testsZ", "{}", clock.now()));
    qm::cachetest::finish(cache->invalidatePrefix("/api/v1/tests%"));
    EXPECT_EQ(store->keys(), QStringList({"uX1|/api/v1/tests", "u_1|/api/v1/testsZ"}));
}

TEST_F(CacheServiceTest, EveryTwentyFifthWritePrunesToTheSixHundredNewest)
{
    // 700 older rows of two scopes, all at one moment: the later row numbers count as newer.
    for (int i = 0; i < 700; ++i) {
        qm::cachetest::finish(store->upsert(
            QStringLiteral("%1|/api/v1/courses/%2").arg(i % 2 ? "u2" : "u1").arg(i), "{}", clock.now()));
    }
    clock.advance(1s);
    for (int i = 0; i < 24; ++i) {
        qm::cachetest::finish(
            cache->write(cache->keyFor(QStringLiteral("/api/v1/tests/%1").arg(i), {}), "{}"));
        clock.advance(1s);
    }
    EXPECT_EQ(store->size(), 724);
    EXPECT_EQ(cache->writeCounter(), 24);

    qm::cachetest::finish(cache->write(cache->keyFor("/api/v1/tests/24", {}), "{}"));
    EXPECT_EQ(store->size(), qm::CacheService::maxRows);
    EXPECT_EQ(cache->writeCounter(), 0);
    // The 25 new rows and the 575 newest of the old ones stay.
    for (int i = 0; i < 25; ++i)
        EXPECT_TRUE(hasSaved(QStringLiteral("/api/v1/tests/%1").arg(i))) << i;
    EXPECT_FALSE(store->contains("u1|/api/v1/courses/124"));
    EXPECT_TRUE(store->contains("u2|/api/v1/courses/125"));
    EXPECT_TRUE(store->contains("u1|/api/v1/courses/698"));

    // The next 24 writes do not prune again.
    for (int i = 0; i < 24; ++i)
        qm::cachetest::finish(cache->write(cache->keyFor(QStringLiteral("/api/v1/x/%1").arg(i), {}), "{}"));
    EXPECT_EQ(store->size(), 624);
}

TEST_F(CacheServiceTest, KeepNewestCountsAReplacedRowAsNewest)
{
    qm::MemoryCacheStore rows;
    const QDateTime at = clock.now();
    qm::cachetest::finish(rows.upsert("a", "{}", at));
    qm::cachetest::finish(rows.upsert("b", "{}", at));
    qm::cachetest::finish(rows.upsert("c", "{}", at.addSecs(-60)));
    qm::cachetest::finish(rows.upsert("a", "{}", at)); // replaced: now the newest of the equal times
    qm::cachetest::finish(rows.keepNewest(1));
    EXPECT_EQ(rows.keys(), QStringList({"a"}));
}

TEST_F(CacheServiceTest, SwitchingToAnotherAccountWipesFirstThenStoresTheScope)
{
    std::vector<QString> calls;
    cache->addDeviceClearer([&calls] { return noteDeviceClear(&calls, "figures", true); });
    cache->addDeviceClearer([&calls] { return noteDeviceClear(&calls, "avatars", false); });
    save("/api/v1/courses", "{}");
    store->otherRows = 3;

    // The same account again changes nothing.
    qm::cachetest::finish(cache->setUserScope("u1"));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(store->size(), 1);

    qm::cachetest::finish(cache->setUserScope("u2"));
    EXPECT_EQ(calls, (std::vector<QString>{"figures", "avatars"})); // the first failure is ignored
    EXPECT_EQ(store->size(), 0);
    EXPECT_EQ(store->otherRows, 0);
    EXPECT_EQ(cache->userScope(), "u2");
    EXPECT_EQ(box->get(qm::CacheService::userScopeKey).toString(), "u2");
    EXPECT_EQ(cache->keyFor("/api/v1/courses", {}), "u2|/api/v1/courses");

    // No account: "-", for an absent and for an empty id alike.
    qm::cachetest::finish(cache->setUserScope(std::nullopt));
    EXPECT_EQ(cache->userScope(), "-");
    calls.clear();
    qm::cachetest::finish(cache->setUserScope(QString()));
    EXPECT_TRUE(calls.empty());
}

TEST_F(CacheServiceTest, AFailedWipeFailsTheSwitchAndKeepsTheScope)
{
    std::vector<QString> calls;
    cache->addDeviceClearer([&calls] { return noteDeviceClear(&calls, "figures", false); });
    store->failWipe = true;
    EXPECT_THROW(qm::cachetest::finish(cache->setUserScope("u2")), std::runtime_error);
    EXPECT_EQ(cache->userScope(), "u1");
    EXPECT_TRUE(calls.empty());
}

TEST_F(CacheServiceTest, ScopeIsDashWhenNothingUsableIsStored)
{
    qm::cachetest::finish(box->remove(qm::CacheService::userScopeKey));
    EXPECT_EQ(cache->userScope(), "-");
    qm::cachetest::finish(box->put(qm::CacheService::userScopeKey, 42));
    EXPECT_EQ(cache->userScope(), "-");
    EXPECT_EQ(cache->keyFor("/api/v1/courses", {}), "-|/api/v1/courses");
}

TEST_F(CacheServiceTest, OtherAccountDataTable)
{
    struct Case
    {
        const char* stored; // nullptr: "-"
        const char* asked;
        int otherRows;
        int unsent;
        bool cacheRow;
        std::optional<int> expected;
    };
    const std::vector<Case> cases{
        {nullptr, "u2", 5, 2, true, std::nullopt}, // no account on the device
        {"u1", "u1", 5, 2, true, std::nullopt},    // the same account
        {"u1", "u2", 0, 0, false, std::nullopt},   // another account, but nothing held
        {"u1", "u2", 4, 3, false, 3},              // unsent work of the other account
        {"u1", "u2", 0, 0, true, 0},               // only saved answers: data, nothing unsent
    };
    for (const Case& c : cases) {
        qm::cachetest::finish(store->wipeUserData());
        qm::cachetest::finish(
            cache->setUserScope(c.stored ? std::optional<QString>(c.stored) : std::nullopt));
        store->otherRows = c.otherRows;
        store->unsentWork = c.unsent;
        if (c.cacheRow) save("/api/v1/courses", "{}");
        EXPECT_EQ(qm::cachetest::finish(cache->otherAccountData(c.asked)), c.expected)
            << (c.stored ? c.stored : "-") << " asked " << c.asked;
    }
}

} // namespace
