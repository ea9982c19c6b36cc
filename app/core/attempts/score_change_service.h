#pragma once
// ScoreChangeService: a class's score changes, the list of answer-key changes, the impact
// preview of a key change, and forgetting the saved server answers that a re-mark has made
// stale. A thin layer over AdminApi, AnalyticsApi and QuestionsApi plus the response cache;
// it is also the core code's ScoreChangeHook. UI thread only.
//
//   auto changes = registry.find<qm::ScoreChangeService>();
//   qm::api::ClassScoreChangePageDto page = co_await changes->classScoreChanges(spaceId, std::nullopt, 0);
//   co_await changes->forgetRemarkedScores();   // never fails
#include "app/core/seams/score_change_hook.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/analytics_api.h"
#include "quillmere_api_client/api/questions_api.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qm {

class CacheService;

class ScoreChangeService : public ScoreChangeHook
{
public:
    static constexpr qint64 pageSize = 20;
    // The paths whose saved answers a re-mark makes stale, in the order they are dropped.
    static const QStringList& remarkedPrefixes();

    ScoreChangeService(std::shared_ptr<qm::api::AdminApi> admin,
                       std::shared_ptr<qm::api::AnalyticsApi> analytics, std::shared_ptr<CacheService> cache,
                       std::shared_ptr<qm::api::QuestionsApi> questions);

    [[nodiscard]] QCoro::Task<qm::api::ClassScoreChangePageDto>
    classScoreChanges(QString spaceId, std::optional<QString> keyChangeId, qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::KeyChangePageDto> keyChanges(qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::KeyChangePreviewDto> keyChangePreview(QString questionId,
                                                                             QString keyOptionId);
    [[nodiscard]] QCoro::Task<> forgetRemarkedScores() override;

private:
    std::shared_ptr<qm::api::AdminApi> _admin;
    std::shared_ptr<qm::api::AnalyticsApi> _analytics;
    std::shared_ptr<CacheService> _cache;
    std::shared_ptr<qm::api::QuestionsApi> _questions;
};

} // namespace qm
