#include "app/core/organisation/admin/admin_insights_service.h"

#include "app/core/organisation/direct_requests.h"
#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

namespace {

QList<QPair<QString, QString>> insightsFirstPage(qint64 size)
{
    return {{QStringLiteral("page"), QStringLiteral("0")}, {QStringLiteral("size"), QString::number(size)}};
}

// Paths are made outside the coroutines: a braced list inside one trips g++ 12.
QString insightsRolesPath(const QString& userId, const std::optional<QString>& role = std::nullopt)
{
    QStringList segments{QStringLiteral("admin"), QStringLiteral("users"), userId, QStringLiteral("roles")};
    if (role) segments << *role;
    return directPath(segments);
}

QString insightsGenerationPath(const std::optional<QString>& sessionId = std::nullopt,
                               const char* action = nullptr)
{
    QStringList segments{QStringLiteral("admin"), QStringLiteral("generation-requests")};
    if (sessionId) segments << *sessionId << QLatin1String(action);
    return directPath(segments);
}

QString insightsSessionsPath()
{
    return directPath(
        {QStringLiteral("admin"), QStringLiteral("generation-insights"), QStringLiteral("sessions")});
}

qm::api::ApiRequest insightsPost(QString path)
{
    qm::api::ApiRequest request;
    request.method = "POST";
    request.path = std::move(path);
    request.secure = {qm::api::SecurityScheme{}};
    return request;
}

} // namespace

AdminInsightsService::AdminInsightsService(std::shared_ptr<qm::api::AdminApi> api,
                                           std::shared_ptr<qm::api::Transport> transport)
    : _api(std::move(api)), _transport(std::move(transport))
{}

QCoro::Task<std::vector<qm::api::UserRolesDto>> AdminInsightsService::searchUsers(QString q)
{
    const auto answer = co_await _api->adminSearchUsers(std::move(q), 0, userPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<UserRoles> AdminInsightsService::userRoles(QString userId)
{
    const DirectObject answer = co_await sendDirect(_transport, QByteArray("GET"), insightsRolesPath(userId));
    co_return UserRoles::fromJson(answer.value());
}

QCoro::Task<UserRoles> AdminInsightsService::grantRole(QString userId, QString role)
{
    const DirectObject answer =
        co_await sendDirect(_transport, QByteArray("PUT"), insightsRolesPath(userId, role));
    co_return UserRoles::fromJson(answer.value());
}

QCoro::Task<UserRoles> AdminInsightsService::revokeRole(QString userId, QString role)
{
    const DirectObject answer =
        co_await sendDirect(_transport, QByteArray("DELETE"), insightsRolesPath(userId, role));
    co_return UserRoles::fromJson(answer.value());
}

QCoro::Task<std::vector<PendingGeneration>> AdminInsightsService::listPendingGenerations()
{
    const DirectObject answer = co_await sendDirect(_transport, QByteArray("GET"), insightsGenerationPath(),
                                                    insightsFirstPage(generationPageSize));
    std::vector<PendingGeneration> pending;
    for (const auto& item : answer.objects("items"))
        pending.push_back(PendingGeneration::fromJson(item));
    co_return pending;
}

QCoro::Task<> AdminInsightsService::approveGeneration(QString sessionId)
{
    co_await _transport->send(insightsPost(insightsGenerationPath(sessionId, "approve")));
}

QCoro::Task<> AdminInsightsService::denyGeneration(QString sessionId)
{
    co_await _transport->send(insightsPost(insightsGenerationPath(sessionId, "deny")));
}

QCoro::Task<qm::api::GenerationInsights> AdminInsightsService::generationInsights()
{
    const auto answer = co_await _api->apiV1AdminGenerationInsightsGet();
    co_return requiredBody(answer, "generation insights");
}

QCoro::Task<std::vector<GenerationSessionRow>> AdminInsightsService::listGenerationSessions()
{
    const DirectObject answer = co_await sendDirect(_transport, QByteArray("GET"), insightsSessionsPath(),
                                                    insightsFirstPage(generationPageSize));
    std::vector<GenerationSessionRow> rows;
    for (const auto& item : answer.objects("items"))
        rows.push_back(GenerationSessionRow::fromJson(item));
    co_return rows;
}

QCoro::Task<qm::api::MoatMetricLatest> AdminInsightsService::moatLatest()
{
    const auto answer = co_await _api->apiV1AdminMoatMetricsLatestGet();
    co_return requiredBody(answer, "moat metrics");
}

QCoro::Task<qm::api::MoatMetricTrendPage> AdminInsightsService::moatTrend()
{
    const auto answer = co_await _api->apiV1AdminMoatMetricsTrendGet(0, trendPageSize);
    co_return requiredBody(answer, "moat trend");
}

} // namespace qm
