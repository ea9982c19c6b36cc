#pragma once
// The controllers of AI question generation for staff:
//   GenerationApprovalController  "/home/admin/generation-approvals": runs waiting for approval,
//                                 approved or denied one at a time per run;
//   GenerationInsightsController  "/home/admin/generation-insights": reuse, tokens, cost, the
//                                 corpus, the reuse trend and the per-space figures;
//   GenerationSessionsController  ".../sessions": one row per generation session;
//   GenerationMaterialsController ".../materials": the totals of each material.
// The server computes every figure; these read and keep it. A failed load keeps nothing new and
// shows the mapped message with "Retry". UI thread only.
//
//   approvals->approve(request);   // a second press while it runs does nothing
//   insights->load();              // the three reads one after the other
#include "app/core/organisation/admin/admin_people_models.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/generation_insights.h"
#include "quillmere_api_client/model/moat_metric_latest.h"
#include "quillmere_api_client/model/moat_metric_snapshot.h"
#include "quillmere_api_client/model/moat_metric_trend_page.h"
#include "quillmere_api_client/model/resource_generation_summary.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

enum class ApprovalPhase { loading, ready, empty, failed };
enum class InsightsPhase { loading, ready, failed };
enum class MaterialsPhase { loading, ready, failed };

class GenerationApprovalController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<std::vector<PendingGeneration>>()> list;
        std::function<QCoro::Task<>(QString)> approve;
        std::function<QCoro::Task<>(QString)> deny;
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> failure;

        static Deps fromRegistry(ServiceRegistry* registry);
    };

    explicit GenerationApprovalController(Deps deps);

    Rx<ApprovalPhase> phase{ApprovalPhase::loading};
    Rx<std::optional<QString>> error;
    Rx<std::vector<PendingGeneration>> requests;
    Rx<QSet<QString>> acting;

    void onInit() override { load(); }
    void load();
    void approve(const PendingGeneration& request) { act(request, true); }
    void deny(const PendingGeneration& request) { act(request, false); }

private:
    void act(const PendingGeneration& request, bool approving);
    [[nodiscard]] Job<> loadJob(quint64 number);
    [[nodiscard]] Job<> actJob(QString sessionId, bool approving);

    Deps _deps;
    quint64 _loadNumber = 0;
};

class GenerationInsightsController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<qm::api::GenerationInsights>()> insights;
        std::function<QCoro::Task<qm::api::MoatMetricLatest>()> latest;
        std::function<QCoro::Task<qm::api::MoatMetricTrendPage>()> trend;

        static Deps fromRegistry(ServiceRegistry* registry);
    };

    explicit GenerationInsightsController(Deps deps);

    Rx<InsightsPhase> phase{InsightsPhase::loading};
    Rx<std::optional<QString>> error;
    Rx<std::optional<qm::api::GenerationInsights>> insights;
    Rx<std::optional<qm::api::MoatMetricSnapshot>> global;
    Rx<std::vector<qm::api::MoatMetricSnapshot>> trend; // oldest first
    Rx<std::vector<qm::api::MoatMetricSnapshot>> perSpace;

    void onInit() override { load(); }
    void load();

    // The trend's points: one per snapshot, none where it has no rate.
    std::vector<std::optional<double>> trendRates() const;
    // Points enough for a line.
    bool hasTrend() const;

private:
    [[nodiscard]] Job<> loadJob(quint64 number);

    Deps _deps;
    quint64 _loadNumber = 0;
};

class GenerationSessionsController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<std::vector<GenerationSessionRow>>()> list;
        static Deps fromRegistry(ServiceRegistry* registry);
    };

    explicit GenerationSessionsController(Deps deps);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::vector<GenerationSessionRow>> sessionRows;

    void onInit() override { load(); }
    void load();

    // The card's lines.
    static QString materialLine(const GenerationSessionRow& row);
    static QString outcomeLine(const GenerationSessionRow& row);
    static QString statusLabel(const QString& status);
    static QString createdText(const QDateTime& at);

private:
    [[nodiscard]] Job<> loadJob(quint64 number);

    Deps _deps;
    quint64 _loadNumber = 0;
};

class GenerationMaterialsController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<qm::api::GenerationInsights>()> insights;
        static Deps fromRegistry(ServiceRegistry* registry);
    };

    explicit GenerationMaterialsController(Deps deps);

    Rx<MaterialsPhase> phase{MaterialsPhase::loading};
    Rx<std::optional<QString>> error;
    Rx<std::vector<qm::api::ResourceGenerationSummary>> materials;

    void onInit() override { load(); }
    void load();

    // "120 questions · 3 warm / 2 cold · 51000 tokens".
    static QString totalsLine(const qm::api::ResourceGenerationSummary& material);

private:
    [[nodiscard]] Job<> loadJob(quint64 number);

    Deps _deps;
    quint64 _loadNumber = 0;
};

} // namespace qm
