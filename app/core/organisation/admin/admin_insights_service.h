#pragma once
// AdminInsightsService: people and their global roles, the approval queue of AI question
// generation requests and the insight figures about generation and the platform. Role,
// generation and session requests go out through the shared HTTP client's transport itself;
// the rest through AdminApi. Nothing is kept, nothing is caught.
//
//   auto insights = registry.find<qm::AdminInsightsService>();
//   qm::UserRoles roles = co_await insights->grantRole(userId, QStringLiteral("CURATOR"));
//   for (const qm::PendingGeneration& p : co_await insights->listPendingGenerations()) ...
//   co_await insights->approveGeneration(p.sessionId);
//
// Role answers without a body give an empty UserRoles; lists read at most the first 50 entries.
// UI thread only.
#include "app/core/organisation/admin/admin_people_models.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/src/transport.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace qm {

class AdminInsightsService
{
public:
    static constexpr qint64 userPageSize = 20;
    static constexpr qint64 generationPageSize = 50;
    static constexpr qint64 trendPageSize = 30;

    AdminInsightsService(std::shared_ptr<qm::api::AdminApi> api,
                         std::shared_ptr<qm::api::Transport> transport);

    [[nodiscard]] QCoro::Task<std::vector<qm::api::UserRolesDto>> searchUsers(QString q);
    [[nodiscard]] QCoro::Task<UserRoles> userRoles(QString userId);
    [[nodiscard]] QCoro::Task<UserRoles> grantRole(QString userId, QString role);
    [[nodiscard]] QCoro::Task<UserRoles> revokeRole(QString userId, QString role);
    [[nodiscard]] QCoro::Task<std::vector<PendingGeneration>> listPendingGenerations();
    [[nodiscard]] QCoro::Task<> approveGeneration(QString sessionId);
    [[nodiscard]] QCoro::Task<> denyGeneration(QString sessionId);
    [[nodiscard]] QCoro::Task<qm::api::GenerationInsights> generationInsights();
    [[nodiscard]] QCoro::Task<std::vector<GenerationSessionRow>> listGenerationSessions();
    [[nodiscard]] QCoro::Task<qm::api::MoatMetricLatest> moatLatest();
    [[nodiscard]] QCoro::Task<qm::api::MoatMetricTrendPage> moatTrend();

private:
    std::shared_ptr<qm::api::AdminApi> _api;
    std::shared_ptr<qm::api::Transport> _transport;
};

} // namespace qm
