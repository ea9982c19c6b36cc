#include "app/features/progress/controllers/progress_controller.h"

#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/dispute_service.h"
#include "app/core/attempts/dispute_words.h"
#include "app/core/navigation/routes.h"
#include "app/core/navigation/wayfinding_service.h"

namespace qm {

ProgressController::ProgressController(Deps deps)
    : data(
          *this, [this](CachePolicy policy) { return fetch(policy); }, deps.clock),
      _deps(std::move(deps))
{}

void ProgressController::onInit()
{
    data.watchResumes();
    data.start();
}

void ProgressController::onShown() { data.onShown(); }

void ProgressController::chooseScope(const QString& scopeId)
{
    if (!chosenScope.set(scopeId)) return;
    data.start();
}

std::optional<qm::api::VaskSummary> ProgressController::scope() const
{
    const auto* shown = data().get();
    if (!shown) return std::nullopt;
    for (const auto& vask : shown->scopes)
        if (vask.id == shown->scopeId) return vask;
    return std::nullopt;
}

std::vector<qm::api::VaskSummary> ProgressController::scopesOf(const qm::api::VaskFeed& feed)
{
    std::vector<qm::api::VaskSummary> scopes;
    for (const auto& vask : feed.items.value_or(std::vector<qm::api::VaskSummary>{}))
        if (vask.id && !vask.archived.value_or(false)) scopes.push_back(vask);
    return scopes;
}

QString ProgressController::pickScope(const std::vector<qm::api::VaskSummary>& scopes, const QString& chosen)
{
    if (scopes.empty()) return {};
    for (const auto& vask : scopes)
        if (vask.id == chosen) return chosen;
    return *scopes.front().id;
}

bool ProgressController::staffScope() const
{
    const auto chosen = scope();
    return chosen && chosen->isStaff.value_or(false);
}

QCoro::Task<ProgressData> ProgressController::fetch(CachePolicy policy)
{
    auto wayfinding = _deps.wayfinding;
    auto analytics = _deps.analytics;
    auto disputes = _deps.disputes;
    const QString wanted = chosenScope.peek();
    ProgressData result;
    auto feed = co_await wayfinding->vasks(0, policy);
    result.scopes = scopesOf(feed);
    if (result.scopes.empty()) co_return result;
    result.scopeId = pickScope(result.scopes, wanted);
    // The saved copy is the scope list alone; the figures come with the refresh.
    if (policy == CachePolicy::savedOnly) co_return result;
    bool staff = false;
    for (const auto& vask : result.scopes)
        if (vask.id == result.scopeId) staff = vask.isStaff.value_or(false);
    result.summary = co_await analytics->getPerformanceSummary(staff, result.scopeId);
    if (staff) result.classTests = co_await analytics->classTests(result.scopeId);
    if (disputes) {
        // The list also holds classmates' disputes the user may vote on: only the user's own
        // are questions they challenged.
        auto listed = co_await disputes->listMine();
        for (const auto& d : listed.items) {
            if (!d.mine.value_or(false)) continue;
            if (DisputeWords::isOpen(d)) ++result.openDisputes;
            if (int(result.disputes.size()) < challengedShown) result.disputes.push_back(d);
        }
    }
    co_return result;
}

void ProgressController::openCoverage()
{
    const auto chosen = scope();
    if (!chosen || !chosen->id || !_deps.toNamed) return;
    QVariantMap arguments{{QStringLiteral("spaceId"), *chosen->id},
                           {QStringLiteral("title"), chosen->title.value_or(QString())},
                            {QStringLiteral("aggregate"), chosen->isStaff.value_or(false)}};
    _deps.toNamed(Routes::analyticsCoverage, arguments);
}

void ProgressController::openClassTest(const qm::api::ClassTestPerformanceDto& test)
{
    if (!test.testId || !_deps.toNamed) return;
    QString path = Routes::classTestResults;
    path.replace(QStringLiteral(":testId"), *test.testId);
    QVariantMap arguments{{QStringLiteral("title"), test.title.value_or(QStringLiteral("Test"))}};
    if (const auto chosen = scope(); chosen && chosen->title)
        arguments.insert(QStringLiteral("spaceLabel"), *chosen->title);
    _deps.toNamed(path, arguments);
}

void ProgressController::openDisputes()
{
    if (_deps.toNamed) _deps.toNamed(Routes::disputes, QVariant());
}

} // namespace qm
