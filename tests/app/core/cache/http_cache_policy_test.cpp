// The path rules of the response cache (keep times, the never-saved paths, the families that a
// change makes stale) and the per-call cache policy carried in the request's extra values.
#include "app/core/cache/cache_policy.h"
#include "app/core/cache/http_cache_policy.h"

#include "qt_printers.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

using Query = QList<QPair<QString, QString>>;

struct TtlCase
{
    const char* path;
    Query query;
    std::optional<std::chrono::seconds> keep;
};

TEST(HttpCachePolicyTest, KeepTimeTable)
{
    const std::optional<std::chrono::seconds> never;
    const std::vector<TtlCase> cases{
        // The rule with an ending beats the shorter prefix; without the ending the group rule.
        {"/api/v1/groups/g1/leaderboard", {}, 300s},
        {"/api/v1/groups/g1", {}, 86400s},
        {"/api/v1/groups", {}, 86400s},
        {"/api/v1/groups/g1/members", {}, 86400s},
        // Private endings and pieces win over any rule.
        {"/api/v1/groups/g1/invites", {}, never},
        {"/api/v1/groups/g1/invites/i1", {}, never},
        {"/api/v1/groups/g1/invite-link", {}, never},
        {"/api/v1/spaces/s1/wallet", {}, never},
        {"/api/v1/attempts/a1/result", {}, never},
        {"/api/v1/courses/c1/gate", {}, never},
        {"/api/v1/courses/c1/gate/status", {}, never},
        {"/api/v1/resources/r1/view", {}, never},
        {"/api/v1/groups/g1/review-sessions", {}, never},
        {"/api/v1/spaces/s1/avatar-settings", {}, never},
        // Private prefixes, even where a rule's prefix also matches.
        {"/api/v1/questions/q1", {}, never},
        {"/api/v1/admin/users", {}, never},
        {"/api/v1/payments/p1", {}, never},
        {"/api/v1/me/ai-usage", {}, never},
        {"/api/v1/tests/scope-preview", {{"spaceId", "s1"}}, never},
        {"/api/v1/notices", {}, never},
        {"/api/v1/me/admin-alerts", {}, never},
        // The tests to sit: kept with zero time; any other "attempted" is the plain tests rule.
        {"/api/v1/tests", {{"attempted", "false"}, {"size", "20"}}, 0s},
        {"/api/v1/tests", {{"attempted", "true"}}, 300s},
        {"/api/v1/tests", {}, 300s},
        {"/api/v1/tests", {{"attempted", "false"}, {"attempted", "true"}}, 300s},
        {"/api/v1/tests/t1", {{"attempted", "false"}}, 300s},
        // One row of each rule family.
        {"/api/v1/courses", {}, 86400s},
        {"/api/v1/modules/m1", {}, 86400s},
        {"/api/v1/subtopics/s1", {}, 86400s},
        {"/api/v1/knowledge-points/k1", {}, 86400s},
        {"/api/v1/resources/r1", {}, 86400s},
        {"/api/v1/spaces/s1", {}, 86400s},
        {"/api/v1/analytics/me", {}, 300s},
        {"/api/v1/attempts/a1", {}, 300s},
        {"/api/v1/me/home", {}, 0s},
        {"/api/v1/me/vasks", {}, 0s},
        {"/api/v1/me/navigation", {}, 0s},
        {"/api/v1/disputes", {}, 0s},
        {"/api/v1/study-plans/p1", {}, 0s},
        {"/api/v1/notifications", {}, 0s},
        {"/api/v1/classes/c1", {}, 0s},
        {"/api/v1/enrolments", {}, 0s},
        {"/api/v1/class-offerings", {}, 0s},
        // No rule: never saved.
        {"/api/v1/users/me", {}, never},
        {"/api/v1/me", {}, never},
        {"/api/v2/courses", {}, never},
        {"", {}, never},
    };
    for (const TtlCase& c : cases) {
        EXPECT_EQ(qm::HttpCachePolicy::ttlFor(QString::fromLatin1(c.path), c.query), c.keep) << c.path;
    }
}

TEST(HttpCachePolicyTest, InvalidationPrefixTable)
{
    const QStringList content{"/api/v1/courses", "/api/v1/modules", "/api/v1/subtopics",
                              "/api/v1/knowledge-points", "/api/v1/resources"};
    const std::vector<std::pair<const char*, QStringList>> cases{
        {"/api/v1/attempts/a1/answers",
         {"/api/v1/attempts", "/api/v1/analytics", "/api/v1/tests", "/api/v1/groups"}},
        {"/api/v1/attempts", {"/api/v1/attempts", "/api/v1/analytics", "/api/v1/tests", "/api/v1/groups"}},
        {"/api/v1/courses/c1", content},
        {"/api/v1/knowledge-points/k1/order", content},
        {"/api/v1/resources", content},
        {"/api/v1/questions/q1/fix", {"/api/v1/questions", "/api/v1/resources"}},
        {"/api/v1/groups/g1/join", {"/api/v1/groups"}},
        {"/api/v1/me/home", {"/api/v1/me"}},
        {"//api//v1/spaces/", {"/api/v1/spaces"}},
        {"/api/v1", {}},
        {"/", {}},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(qm::HttpCachePolicy::invalidationPrefixesFor(QString::fromLatin1(path)), expected) << path;
    }
}

TEST(CachePolicyTest, PolicyTravelsByNameInTheExtraValues)
{
    EXPECT_EQ(qm::cachePolicyOf(qm::api::CallOptions{}), qm::CachePolicy::standard);
    for (qm::CachePolicy policy :
         {qm::CachePolicy::standard, qm::CachePolicy::savedOnly, qm::CachePolicy::refresh}) {
        const qm::api::CallOptions options = qm::withCachePolicy(policy);
        EXPECT_EQ(options.extra.value(QStringLiteral("qmCachePolicy")).toString(),
                                      qm::cachePolicyName(policy));
        EXPECT_EQ(qm::cachePolicyOf(options), policy);
    }
    // Unknown names, other spellings and non-text values read as standard.
    for (const QVariant& odd :
         {QVariant(QStringLiteral("SAVEDONLY")), QVariant(QStringLiteral("")), QVariant(2), QVariant(true)}) {
        qm::api::CallOptions options;
        options.extra.insert(QStringLiteral("qmCachePolicy"), odd);
        EXPECT_EQ(qm::cachePolicyOf(options), qm::CachePolicy::standard) << odd.toString().toStdString();
    }
}

TEST(CachePolicyTest, WithCachePolicyKeepsTheCallersOtherOptions)
{
    qm::api::CallOptions options;
    options.timeout = 5s;
    options.extra.insert(QStringLiteral("qmRetried"), true);
    options.extra.insert(QStringLiteral("qmCachePolicy"), QStringLiteral("savedOnly"));
    const qm::api::CallOptions changed = qm::withCachePolicy(qm::CachePolicy::refresh, options);
    EXPECT_EQ(changed.timeout, std::optional<std::chrono::milliseconds>(5s));
    EXPECT_TRUE(changed.extra.value(QStringLiteral("qmRetried")).toBool());
    EXPECT_EQ(qm::cachePolicyOf(changed), qm::CachePolicy::refresh);
}

} // namespace
