#pragma once
// HttpCachePolicy: which GET answers the response cache may keep, and for how long; and which
// saved answers a successful change (POST, PUT, PATCH, DELETE) makes stale.
//
//   auto keep = qm::HttpCachePolicy::ttlFor(u"/api/v1/groups/g1/leaderboard"_s, {});  // 300 s
//   qm::HttpCachePolicy::ttlFor(u"/api/v1/payments/p1"_s, {});                        // nothing
//   qm::HttpCachePolicy::invalidationPrefixesFor(u"/api/v1/attempts/a1/answers"_s);
//       // "/api/v1/attempts", "/api/v1/analytics", "/api/v1/tests", "/api/v1/groups"
//
// ttlFor, first match wins:
//   1. never kept under the private prefixes (questions, admin, payments, AI usage, the tests'
//      scope preview, notices, admin alerts);
//   2. never kept when the path ends with a private ending ("/result", "/gate", "/invites",
//      "/invite-link", "/review-sessions", "/avatar-settings", "/wallet", "/view");
//   3. never kept when the path contains "/gate/" or "/invites/";
//   4. keep time zero for the list of tests to sit (isTestsToSit);
//   5. the rule of rules() with the highest score (prefix length, plus 1000 with an ending),
//      the earlier rule on a tie; no rule: never kept.
// A keep time of zero: the answer is saved, but a saved copy never answers a standard request
// while the network works; it serves saved-only reads and network failures.
//
// Paths are matched as the request carries them (percent-encoded segments, no query).
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace qm {

struct HttpCacheRule
{
    QString prefix;
    std::chrono::seconds keepTime;
    // When set, the rule applies only to paths that also end with it.
    std::optional<QString> ending;
};

class HttpCachePolicy
{
public:
    using Query = QList<QPair<QString, QString>>;

    HttpCachePolicy() = delete;

    // The keep time, or nothing for a path that is never saved.
    static std::optional<std::chrono::seconds> ttlFor(const QString& path, const Query& query);
    // The path is exactly "/api/v1/tests" and "attempted" is given once, as "false".
    static bool isTestsToSit(const QString& path, const Query& query);
    // The path families whose saved answers a successful change of `path` makes stale.
    static QStringList invalidationPrefixesFor(const QString& path);

    // The rule table, in its fixed order.
    static const std::vector<HttpCacheRule>& rules();
};

} // namespace qm
