#include "app/features/progress/controllers/coverage_controllers.h"

#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/score_change_service.h"
#include "app/core/screen/paged_list.h"

#include <cmath>

namespace qm {

// --- AnalyticsController -----------------------------------------------------------------------

AnalyticsController::AnalyticsController(std::shared_ptr<AnalyticsService> analytics, QString space,
                                         QString heading, bool classWide)
    : spaceId(std::move(space)),
      title(std::move(heading)),
      aggregate(classWide),
      _analytics(std::move(analytics))
{
    trail.set({Crumb{QString(), QString(), title.isEmpty() ? QStringLiteral("Courses") : title}});
}

bool AnalyticsController::opens(const qm::api::NodeMasteryDto& node)
{
    if (!node.nodeType || !node.nodeId) return false;
    using K = qm::api::NodeMasteryDtoNodeTypeEnum;
    return *node.nodeType == K::COURSE || *node.nodeType == K::MODULE || *node.nodeType == K::SUBTOPIC;
}

std::optional<QString> AnalyticsController::masteryText(const qm::api::NodeMasteryDto& node, qint64 minimum)
{
    if (!node.masteryPct || node.questionsAttempted.value_or(0) < minimum) return std::nullopt;
    return QString::number(std::llround(*node.masteryPct)) + QLatin1Char('%');
}

QString AnalyticsController::kindText(const qm::api::NodeMasteryDto& node)
{
    return node.nodeType ? QString::fromLatin1(qm::api::wireName(*node.nodeType)) : QString();
}

AnalyticsController::Level AnalyticsController::levelOf(const qm::api::PerformanceSummaryDto& summary,
                                                        const Crumb& crumb)
{
    Level level;
    level.minimum = summary.minAttemptedForMastery.value_or(defaultMinimum);
    level.memberCount = summary.memberCount;
    for (const auto& node : summary.nodes.value_or(std::vector<qm::api::NodeMasteryDto>{})) {
        if (crumb.nodeType.isEmpty()) {
            if (node.nodeType == qm::api::NodeMasteryDtoNodeTypeEnum::COURSE) level.children.push_back(node);
            continue;
        }
        if (!level.own && node.nodeId == crumb.nodeId && kindText(node) == crumb.nodeType)
            level.own = node;
        else
            level.children.push_back(node);
    }
    return level;
}

namespace {

QCoro::Task<AnalyticsController::Level> levelFor(std::shared_ptr<AnalyticsService> analytics, bool aggregate,
                                                 QString spaceId, AnalyticsController::Crumb crumb)
{
    std::optional<QString> nodeId, nodeType;
    if (!crumb.nodeType.isEmpty()) {
        nodeId = crumb.nodeId;
        nodeType = crumb.nodeType;
    }
    auto summary = co_await analytics->getPerformanceSummary(aggregate, spaceId, nodeId, nodeType);
    co_return AnalyticsController::levelOf(summary, crumb);
}

} // namespace

void AnalyticsController::reload()
{
    auto analytics = _analytics;
    const bool all = aggregate;
    const QString space = spaceId;
    const Crumb crumb = trail.peek().back();
    LoadOptions options;
    options.restart = true;
    launch(level.run([analytics, all, space, crumb] { return levelFor(analytics, all, space, crumb); },
                     options));
}

void AnalyticsController::open(const qm::api::NodeMasteryDto& node)
{
    if (!opens(node)) return;
    trail.update([&](std::vector<Crumb>& crumbs) {
        crumbs.push_back(Crumb{kindText(node), *node.nodeId, node.nodeTitle.value_or(QString())});
    });
    reload();
}

void AnalyticsController::backTo(int index)
{
    if (index < 0 || index >= int(trail.peek().size()) - 1) return;
    trail.update([&](std::vector<Crumb>& crumbs) { crumbs.resize(std::size_t(index) + 1); });
    reload();
}

// --- ClassScoreChangesController ---------------------------------------------------------------

ClassScoreChangesController::ClassScoreChangesController(std::shared_ptr<ScoreChangeService> changes,
                                                         QString space, std::optional<QString> keyChange)
    : spaceId(std::move(space)), keyChangeId(std::move(keyChange)), _changes(std::move(changes))
{}

ClassScoreChangesController::Listed
ClassScoreChangesController::first(const qm::api::ClassScoreChangePageDto& page)
{
    Listed listed = listFromPage<Listed>(page);
    listed.wentUp = page.wentUp.value_or(0);
    listed.wentDown = page.wentDown.value_or(0);
    return listed;
}

ClassScoreChangesController::Listed
ClassScoreChangesController::appended(Listed shown, const qm::api::ClassScoreChangePageDto& page)
{
    return appendPage(std::move(shown), page);
}

namespace {

QCoro::Task<ClassScoreChangesController::Listed>
firstChanges(std::shared_ptr<ScoreChangeService> changes, QString spaceId, std::optional<QString> keyChangeId)
{
    auto page = co_await changes->classScoreChanges(spaceId, keyChangeId, 0);
    co_return ClassScoreChangesController::first(page);
}

QCoro::Task<KeyChangesController::Listed> firstKeyChanges(std::shared_ptr<ScoreChangeService> changes)
{
    auto page = co_await changes->keyChanges(0);
    co_return listFromPage<KeyChangesController::Listed>(page);
}

} // namespace

void ClassScoreChangesController::reload()
{
    auto changes = _changes;
    const QString space = spaceId;
    const auto keyChange = keyChangeId;
    launch(list.run([changes, space, keyChange] { return firstChanges(changes, space, keyChange); }));
}

bool ClassScoreChangesController::hasMore() const { return hasMorePages(list()); }

std::vector<qm::api::ClassScoreChangeDto> ClassScoreChangesController::items() const
{
    return shownItems(list());
}

Job<> ClassScoreChangesController::loadMore()
{
    return loadNextPage(
        list, loadingMore,
        [this](qint64 page) { return _changes->classScoreChanges(spaceId, keyChangeId, page); },
        [](Listed shown, qm::api::ClassScoreChangePageDto page) -> std::optional<Listed> {
            return appended(std::move(shown), page);
        });
}

// --- KeyChangesController ----------------------------------------------------------------------

KeyChangesController::KeyChangesController(std::shared_ptr<ScoreChangeService> changes)
    : _changes(std::move(changes))
{}

void KeyChangesController::reload()
{
    auto changes = _changes;
    launch(list.run([changes] { return firstKeyChanges(changes); }));
}

bool KeyChangesController::hasMore() const { return hasMorePages(list()); }

std::vector<qm::api::KeyChangeDto> KeyChangesController::items() const { return shownItems(list()); }

Job<> KeyChangesController::loadMore()
{
    return loadNextPage(
        list, loadingMore, [this](qint64 page) { return _changes->keyChanges(page); },
        [](Listed shown, qm::api::KeyChangePageDto page) -> std::optional<Listed> {
            return appendPage(std::move(shown), page);
        });
}

} // namespace qm
