#include "app/core/cache/http_cache_policy.h"

namespace qm {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds kCacheDay = 86400s;
constexpr std::chrono::seconds kCacheShort = 300s;
constexpr std::chrono::seconds kCacheZero = 0s;
constexpr int kCacheEndingBonus = 1000;

const QStringList& cacheNeverPrefixes()
{
    static const QStringList prefixes{
        QStringLiteral("/api/v1/questions"),
            QStringLiteral("/api/v1/admin"),
                QStringLiteral("/api/v1/payments"),
                    QStringLiteral("/api/v1/me/ai-usage"),
                                   QStringLiteral("/api/v1/tests/scope-preview"),
                                                  QStringLiteral("/api/v1/notices"),
                                                                 QStringLiteral("/api/v1/me/admin-alerts"),
                                                  };
    return prefixes;
}

const QStringList& cacheNeverEndings()
{
    static const QStringList endings{
        QStringLiteral("/result"),          QStringLiteral("/gate"),
                                                           QStringLiteral("/invites"),         QStringLiteral("/invite-link"),
                                                                                                              QStringLiteral("/review-sessions"), QStringLiteral("/avatar-settings"),
                                                                                                                                                                 QStringLiteral("/wallet"),          QStringLiteral("/view"),
                                                                                                                                                                 };
    return endings;
}

const QStringList& cacheNeverInside()
{
    static const QStringList pieces{QStringLiteral("/gate/"), QStringLiteral("/invites/")};
    return pieces;
}

const QStringList& cacheContentFamilies()
{
    static const QStringList families{
        QStringLiteral("/api/v1/courses"),   QStringLiteral("/api/v1/modules"),
                                                            QStringLiteral("/api/v1/subtopics"), QStringLiteral("/api/v1/knowledge-points"),
                                                                                                                QStringLiteral("/api/v1/resources"),
                                                                                                 };
    return families;
}

} // namespace

const std::vector<HttpCacheRule>& HttpCachePolicy::rules()
{
    static const std::vector<HttpCacheRule> table{
        {QStringLiteral("/api/v1/courses"), kCacheDay, std::nullopt},
         {QStringLiteral("/api/v1/modules"), kCacheDay, std::nullopt},
          {QStringLiteral("/api/v1/subtopics"), kCacheDay, std::nullopt},
           {QStringLiteral("/api/v1/knowledge-points"), kCacheDay, std::nullopt},
            {QStringLiteral("/api/v1/resources"), kCacheDay, std::nullopt},
             {QStringLiteral("/api/v1/groups"), kCacheDay, std::nullopt},
              {QStringLiteral("/api/v1/spaces"), kCacheDay, std::nullopt},
               {QStringLiteral("/api/v1/tests"), kCacheShort, std::nullopt},
                {QStringLiteral("/api/v1/analytics"), kCacheShort, std::nullopt},
                 {QStringLiteral("/api/v1/attempts"), kCacheShort, std::nullopt},
                  {QStringLiteral("/api/v1/groups/"), kCacheShort, QStringLiteral("/leaderboard")},
                   {QStringLiteral("/api/v1/me/home"), kCacheZero, std::nullopt},
                    {QStringLiteral("/api/v1/me/vasks"), kCacheZero, std::nullopt},
                     {QStringLiteral("/api/v1/me/navigation"), kCacheZero, std::nullopt},
                      {QStringLiteral("/api/v1/disputes"), kCacheZero, std::nullopt},
                       {QStringLiteral("/api/v1/study-plans"), kCacheZero, std::nullopt},
                        {QStringLiteral("/api/v1/notifications"), kCacheZero, std::nullopt},
                         {QStringLiteral("/api/v1/classes"), kCacheZero, std::nullopt},
                          {QStringLiteral("/api/v1/enrolments"), kCacheZero, std::nullopt},
                           {QStringLiteral("/api/v1/class-offerings"), kCacheZero, std::nullopt},
                          };
    return table;
}

bool HttpCachePolicy::isTestsToSit(const QString& path, const Query& query)
{
    if (path != QStringLiteral("/api/v1/tests")) return false;
    int found = 0;
    bool isFalse = false;
    for (const auto& [key, value] : query) {
        if (key != QStringLiteral("attempted")) continue;
        ++found;
        isFalse = value == QStringLiteral("false");
    }
    return found == 1 && isFalse;
}

std::optional<std::chrono::seconds> HttpCachePolicy::ttlFor(const QString& path, const Query& query)
{
    for (const QString& prefix : cacheNeverPrefixes()) {
        if (path.startsWith(prefix)) return std::nullopt;
    }
    for (const QString& ending : cacheNeverEndings()) {
        if (path.endsWith(ending)) return std::nullopt;
    }
    for (const QString& piece : cacheNeverInside()) {
        if (path.contains(piece)) return std::nullopt;
    }
    if (isTestsToSit(path, query)) return kCacheZero;

    const HttpCacheRule* chosen = nullptr;
    qsizetype bestScore = -1;
    for (const HttpCacheRule& rule : rules()) {
        if (!path.startsWith(rule.prefix)) continue;
        if (rule.ending && !path.endsWith(*rule.ending)) continue;
        const qsizetype score = rule.prefix.size() + (rule.ending ? kCacheEndingBonus : 0);
        if (score > bestScore) {
            bestScore = score;
            chosen = &rule;
        }
    }
    if (!chosen) return std::nullopt;
    return chosen->keepTime;
}

QStringList HttpCachePolicy::invalidationPrefixesFor(const QString& path)
{
    const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() < 3) return {};
    const QString family =
        QLatin1Char('/') + pieces[0] + QLatin1Char('/') + pieces[1] + QLatin1Char('/') + pieces[2];
    if (cacheContentFamilies().contains(family)) return cacheContentFamilies();
    if (family == QStringLiteral("/api/v1/attempts")) {
        return {family, QStringLiteral("/api/v1/analytics"), QStringLiteral("/api/v1/tests"),
                                                                            QStringLiteral("/api/v1/groups")};
    }
    if (family == QStringLiteral("/api/v1/questions")) return {family, QStringLiteral("/api/v1/resources")};
    return {family};
}

} // namespace qm
