#include "app/core/attempts/score_change_service.h"

#include "app/core/cache/cache_service.h"
#include "app/core/organisation/service_answers.h"
#include "platform/state/failure_text.h"

#include <QLoggingCategory>

#include <utility>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcScoreChanges, "qm.scorechanges", QtWarningMsg)

// Written outside the coroutine (its frame must not hold the category).
void warnScoreChanges(const QString& message, const QString& detail)
{
    qCWarning(lcScoreChanges).noquote() << message << detail;
}
} // namespace

const QStringList& ScoreChangeService::remarkedPrefixes()
{
    static const QStringList prefixes{QStringLiteral("/api/v1/attempts"),
        QStringLiteral("/api/v1/analytics"), QStringLiteral("/api/v1/groups"),
                                                            QStringLiteral("/api/v1/study-plans"),
                                                                           QStringLiteral("/api/v1/me/home")};
    return prefixes;
}

ScoreChangeService::ScoreChangeService(std::shared_ptr<qm::api::AdminApi> admin,
                                       std::shared_ptr<qm::api::AnalyticsApi> analytics,
                                       std::shared_ptr<CacheService> cache,
                                       std::shared_ptr<qm::api::QuestionsApi> questions)
    : _admin(std::move(admin)),
      _analytics(std::move(analytics)),
      _cache(std::move(cache)),
      _questions(std::move(questions))
{}

QCoro::Task<qm::api::ClassScoreChangePageDto>
ScoreChangeService::classScoreChanges(QString spaceId, std::optional<QString> keyChangeId, qint64 page)
{
    auto call = _analytics->classScoreChanges(std::move(spaceId), page, std::move(keyChangeId), pageSize);
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "score change page");
}

QCoro::Task<qm::api::KeyChangePageDto> ScoreChangeService::keyChanges(qint64 page)
{
    auto call = _admin->listKeyChanges(page, pageSize);
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "key change page");
}

QCoro::Task<qm::api::KeyChangePreviewDto> ScoreChangeService::keyChangePreview(QString questionId,
                                                                               QString keyOptionId)
{
    auto call = _questions->keyChangePreview(std::move(questionId), std::move(keyOptionId));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "key change preview");
}

QCoro::Task<> ScoreChangeService::forgetRemarkedScores()
{
    const auto cache = _cache;
    if (!cache) co_return;
    for (const QString& prefix : remarkedPrefixes()) {
        try {
            auto drop = cache->invalidatePrefix(prefix);
            co_await std::move(drop);
        } catch (...) {
            warnScoreChanges("Could not drop the saved answers under " + prefix,
                             failureText(std::current_exception()));
        }
    }
}

} // namespace qm
