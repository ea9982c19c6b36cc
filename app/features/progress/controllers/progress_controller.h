#pragma once
// ProgressController: "/home/analytics", the "Progress" tab. The scope is one of the user's
// current Vasks; for it the top level of the syllabus coverage (the class as a whole where the
// user is staff, else the user alone), the class's tests (staff only), and the questions the
// user challenged (the user's own disputes: the first four, with how many are still open).
// Shows the saved copy first and is kept alive across the tab's visits (a visit after 30 s
// refreshes).
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/class_test_performance_dto.h"
#include "quillmere_api_client/model/dispute_summary.h"
#include "quillmere_api_client/model/performance_summary_dto.h"
#include "quillmere_api_client/model/vask_feed.h"
#include "quillmere_api_client/model/vask_summary.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AnalyticsService;
class DisputeService;
class WayfindingService;

struct ProgressData
{
    std::vector<qm::api::VaskSummary> scopes;
    QString scopeId; // the scope shown
    std::optional<qm::api::PerformanceSummaryDto> summary;
    std::vector<qm::api::ClassTestPerformanceDto> classTests;
    std::vector<qm::api::DisputeSummary> disputes; // the first four of the user's own
    qint64 openDisputes = 0;                       // of the user's own
    bool operator==(const ProgressData&) const = default;
};

class ProgressController : public Controller
{
    Q_OBJECT
public:
    static constexpr int challengedShown = 4;
    struct Deps
    {
        std::shared_ptr<WayfindingService> wayfinding;
        std::shared_ptr<AnalyticsService> analytics;
        std::shared_ptr<DisputeService> disputes; // none: no challenged section
        std::function<void(const QString&, const QVariant&)> toNamed;
        Clock* clock = nullptr;
    };

    explicit ProgressController(Deps deps);

    SavedFirst<ProgressData> data;
    Rx<QString> chosenScope;

    void onInit() override;
    void onShown();
    void reload() { data.start(); }
    void chooseScope(const QString& scopeId);

    std::optional<qm::api::VaskSummary> scope() const;
    // The Vasks Progress offers as scopes: the current ones with an id, archived left out.
    static std::vector<qm::api::VaskSummary> scopesOf(const qm::api::VaskFeed& feed);
    // The scope shown of those: the chosen one while offered, else the first (empty: none).
    static QString pickScope(const std::vector<qm::api::VaskSummary>& scopes, const QString& chosen);
    bool staffScope() const;
    void openCoverage();
    void openClassTest(const qm::api::ClassTestPerformanceDto& test);
    void openDisputes();

private:
    [[nodiscard]] QCoro::Task<ProgressData> fetch(CachePolicy policy);

    Deps _deps;
};

} // namespace qm
