#include "app/features/admin_console/controllers/generation_controllers.h"

#include "app/core/common/notice_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/features/admin_console/console_formats.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/model/moat_metric_snapshot_scope_type_enum.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcGeneration, "GenerationControllers")

std::shared_ptr<AdminInsightsService> generationService(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    return where.find<AdminInsightsService>();
}

} // namespace

// --- Approvals ---

GenerationApprovalController::Deps GenerationApprovalController::Deps::fromRegistry(ServiceRegistry* registry)
{
    auto insights = generationService(registry);
    Deps deps;
    deps.list = [insights] { return insights->listPendingGenerations(); };
    deps.approve = [insights](QString id) { return insights->approveGeneration(std::move(id)); };
    deps.deny = [insights](QString id) { return insights->denyGeneration(std::move(id)); };
    deps.success = [](const QString& text) { NoticeService::success(text); };
    deps.failure = [](const QString& text) { NoticeService::error(text); };
    return deps;
}

GenerationApprovalController::GenerationApprovalController(Deps deps) : _deps(std::move(deps)) {}

void GenerationApprovalController::load()
{
    const quint64 number = ++_loadNumber;
    phase.set(ApprovalPhase::loading);
    error.set(std::nullopt);
    launch(loadJob(number), lcGeneration(), QStringLiteral("loading the generation queue"));
}

Job<> GenerationApprovalController::loadJob(quint64 number)
{
    try {
        auto reading = _deps.list();
        std::vector<PendingGeneration> read = co_await std::move(reading);
        if (number != _loadNumber) co_return;
        const bool any = !read.empty();
        requests.set(std::move(read));
        phase.set(any ? ApprovalPhase::ready : ApprovalPhase::empty);
    } catch (...) {
        if (number != _loadNumber) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        phase.set(ApprovalPhase::failed);
    }
}

void GenerationApprovalController::act(const PendingGeneration& request, bool approving)
{
    const QString id = request.sessionId;
    if (id.isEmpty() || acting.peek().contains(id)) return;
    acting.update([&id](QSet<QString>& ids) { ids.insert(id); });
    launch(actJob(id, approving), lcGeneration(), QStringLiteral("deciding on a generation request"));
}

Job<> GenerationApprovalController::actJob(QString sessionId, bool approving)
{
    try {
        auto deciding = approving ? _deps.approve(sessionId) : _deps.deny(sessionId);
        co_await std::move(deciding);
        requests.update([&sessionId](std::vector<PendingGeneration>& list) {
            std::erase_if(list,
                          [&sessionId](const PendingGeneration& p) { return p.sessionId == sessionId; });
        });
        if (requests.peek().empty() && phase.peek() == ApprovalPhase::ready) phase.set(ApprovalPhase::empty);
        if (_deps.success)
            _deps.success(approving ? QStringLiteral("Approved — generation started.")
                                    : QStringLiteral("Denied — nothing was generated."));
    } catch (...) {
        if (_deps.failure) _deps.failure(ApiErrorMapper::map(std::current_exception()).message);
    }
    acting.update([&sessionId](QSet<QString>& ids) { ids.remove(sessionId); });
}

// --- Insights ---

GenerationInsightsController::Deps GenerationInsightsController::Deps::fromRegistry(ServiceRegistry* registry)
{
    auto insights = generationService(registry);
    Deps deps;
    deps.insights = [insights] { return insights->generationInsights(); };
    deps.latest = [insights] { return insights->moatLatest(); };
    deps.trend = [insights] { return insights->moatTrend(); };
    return deps;
}

GenerationInsightsController::GenerationInsightsController(Deps deps) : _deps(std::move(deps)) {}

void GenerationInsightsController::load()
{
    const quint64 number = ++_loadNumber;
    phase.set(InsightsPhase::loading);
    error.set(std::nullopt);
    launch(loadJob(number), lcGeneration(), QStringLiteral("loading the generation insights"));
}

Job<> GenerationInsightsController::loadJob(quint64 number)
{
    try {
        auto readingInsights = _deps.insights();
        qm::api::GenerationInsights read = co_await std::move(readingInsights);
        auto readingLatest = _deps.latest();
        const qm::api::MoatMetricLatest latest = co_await std::move(readingLatest);
        auto readingTrend = _deps.trend();
        const qm::api::MoatMetricTrendPage page = co_await std::move(readingTrend);
        if (number != _loadNumber) co_return;
        using Scope = qm::api::MoatMetricSnapshotScopeTypeEnum;
        std::optional<qm::api::MoatMetricSnapshot> first;
        std::vector<qm::api::MoatMetricSnapshot> spaces;
        for (const auto& snapshot : latest.items.value_or(std::vector<qm::api::MoatMetricSnapshot>{})) {
            if (snapshot.scopeType == Scope::GLOBAL && !first) first = snapshot;
            if (snapshot.scopeType == Scope::SPACE && snapshot.scopeSpaceId) spaces.push_back(snapshot);
        }
        std::stable_sort(spaces.begin(), spaces.end(), [](const auto& a, const auto& b) {
            return a.questionsVetted.value_or(0) > b.questionsVetted.value_or(0);
        });
        std::vector<qm::api::MoatMetricSnapshot> oldestFirst =
            page.items.value_or(std::vector<qm::api::MoatMetricSnapshot>{});
        std::reverse(oldestFirst.begin(), oldestFirst.end());
        insights.set(std::move(read));
        global.set(std::move(first));
        perSpace.set(std::move(spaces));
        trend.set(std::move(oldestFirst));
        phase.set(InsightsPhase::ready);
    } catch (...) {
        if (number != _loadNumber) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        phase.set(InsightsPhase::failed);
    }
}

std::vector<std::optional<double>> GenerationInsightsController::trendRates() const
{
    std::vector<std::optional<double>> rates;
    for (const auto& snapshot : trend())
        rates.push_back(snapshot.bankReuseRate);
    return rates;
}

bool GenerationInsightsController::hasTrend() const
{
    const auto rates = trendRates();
    return std::count_if(rates.begin(), rates.end(), [](const auto& r) { return r.has_value(); }) >= 2;
}

// --- Sessions ---

GenerationSessionsController::Deps GenerationSessionsController::Deps::fromRegistry(ServiceRegistry* registry)
{
    auto insights = generationService(registry);
    Deps deps;
    deps.list = [insights] { return insights->listGenerationSessions(); };
    return deps;
}

GenerationSessionsController::GenerationSessionsController(Deps deps) : _deps(std::move(deps)) {}

void GenerationSessionsController::load()
{
    const quint64 number = ++_loadNumber;
    loading.set(true);
    error.set(std::nullopt);
    launch(loadJob(number), lcGeneration(), QStringLiteral("loading the generation sessions"));
}

Job<> GenerationSessionsController::loadJob(quint64 number)
{
    try {
        auto reading = _deps.list();
        std::vector<GenerationSessionRow> read = co_await std::move(reading);
        if (number != _loadNumber) co_return;
        sessionRows.set(std::move(read));
    } catch (...) {
        if (number != _loadNumber) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

QString GenerationSessionsController::materialLine(const GenerationSessionRow& row)
{
    QStringList parts;
    if (row.materialSizeBytes) parts.append(byteSizeText(*row.materialSizeBytes));
    if (row.pageCount) parts.append(QString::number(*row.pageCount) + QStringLiteral(" pages"));
    if (row.imageCount) parts.append(QString::number(*row.imageCount) + QStringLiteral(" figures"));
    if (row.extractedChars)
        parts.append(QString::number(double(*row.extractedChars) / 1000.0, 'f', 1) +
                     QStringLiteral("k chars"));
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString GenerationSessionsController::outcomeLine(const GenerationSessionRow& row)
{
    QStringList parts;
    if (row.requestedCount) parts.append(QString::number(*row.requestedCount) + QStringLiteral(" requested"));
    parts.append(QString::number(row.questionsPersisted) + QStringLiteral(" persisted"));
    const qint64 dups = row.duplicatesDropped.value_or(0);
    if (dups > 0)
        parts.append(QString::number(dups) + QStringLiteral(" dup") + (dups == 1 ? QString()
                                                                                 : QStringLiteral("s")) +
                                                                           QStringLiteral(" dropped"));
    if (row.comprehensionSetsRequested)
        parts.append(QString::number(row.comprehensionSetsReturned.value_or(0)) + QLatin1Char('/') +
                     QString::number(*row.comprehensionSetsRequested) + QStringLiteral(" passages"));
    parts.append(QString::number(row.inputTokens) + QStringLiteral(" in / ") +
                                                                   QString::number(row.outputTokens) +
                                                                   QStringLiteral(" out tokens"));
    parts.append(QString::number(row.claudeCalls) +
                 QStringLiteral(" call") + (row.claudeCalls == 1 ? QString() : QStringLiteral("s")));
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString GenerationSessionsController::statusLabel(const QString& status)
{
    // The states this screen names; any other text, "UNKNOWN" for a session sent without one
    // among them, is shown as the server sent it. Matched exactly, as the pill's colour is.
    static const std::pair<QLatin1String, QLatin1String> named[] = {
        {QLatin1String("SUCCEEDED"), QLatin1String("Succeeded")},
        {QLatin1String("WARM_HIT"), QLatin1String("Warm hit (free)")},
        {QLatin1String("FAILED"), QLatin1String("Failed")},
        {QLatin1String("RUNNING"), QLatin1String("Running")},
        {QLatin1String("PENDING_APPROVAL"), QLatin1String("Awaiting approval")},
        {QLatin1String("DENIED"), QLatin1String("Denied")}};
    for (const auto& [key, label] : named)
        if (status == key) return label;
    return status;
}

QString GenerationSessionsController::createdText(const QDateTime& at)
{
    return TimeLabels::pattern(at, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// --- Materials ---

GenerationMaterialsController::Deps
GenerationMaterialsController::Deps::fromRegistry(ServiceRegistry* registry)
{
    auto insights = generationService(registry);
    Deps deps;
    deps.insights = [insights] { return insights->generationInsights(); };
    return deps;
}

GenerationMaterialsController::GenerationMaterialsController(Deps deps) : _deps(std::move(deps)) {}

void GenerationMaterialsController::load()
{
    const quint64 number = ++_loadNumber;
    phase.set(MaterialsPhase::loading);
    error.set(std::nullopt);
    launch(loadJob(number), lcGeneration(), QStringLiteral("loading the materials"));
}

Job<> GenerationMaterialsController::loadJob(quint64 number)
{
    try {
        auto reading = _deps.insights();
        const qm::api::GenerationInsights read = co_await std::move(reading);
        if (number != _loadNumber) co_return;
        materials.set(read.resources.value_or(std::vector<qm::api::ResourceGenerationSummary>{}));
        phase.set(MaterialsPhase::ready);
    } catch (...) {
        if (number != _loadNumber) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        phase.set(MaterialsPhase::failed);
    }
}

QString GenerationMaterialsController::totalsLine(const qm::api::ResourceGenerationSummary& m)
{
    return QString::number(m.questionsGenerated.value_or(0)) +
           QStringLiteral(" questions \u00B7 ") + QString::number(m.warmHits.value_or(0)) +
               QStringLiteral(" warm / ") + QString::number(m.coldSuccess.value_or(0) + m.coldFailed.value_or(0)) +
                   QStringLiteral(" cold \u00B7 ") +
                                  QString::number(m.inputTokens.value_or(0) + m.outputTokens.value_or(0)) +
                                  QStringLiteral(" tokens");
}

} // namespace qm
