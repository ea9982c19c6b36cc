#include "app/features/progress/controllers/coverage_controllers.h"

#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/score_change_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/screen/paged_list.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qm {

// --- AnalyticsController -----------------------------------------------------------------------

namespace {

QString rootTitle(const CoverageScope& scope)
{
    return scope.title.isEmpty() ? QStringLiteral("Courses") : scope.title;
}

} // namespace

AnalyticsController::AnalyticsController(std::shared_ptr<AnalyticsService> analytics, CoverageScope shown,
                                         ScopeSource defaultScope)
    : _analytics(std::move(analytics)), _defaultScope(std::move(defaultScope))
{
    trail.set({Crumb{QString(), QString(), rootTitle(shown)}});
    scope.set(std::move(shown));
}

CoverageScope AnalyticsController::shownScope() const
{
    const auto* shown = level().get();
    return shown ? shown->scope : scope();
}

std::vector<AnalyticsController::Crumb> AnalyticsController::shownTrail() const
{
    std::vector<Crumb> crumbs = trail();
    const CoverageScope shown = shownScope();
    if (!crumbs.empty() && !shown.title.isEmpty()) crumbs.front().title = shown.title;
    return crumbs;
}

QString AnalyticsController::whoseLine(const CoverageScope& shown, std::optional<qint64> memberCount)
{
    if (!shown.aggregate) return QStringLiteral("Your own answers");
    if (!memberCount) return QStringLiteral("The class as a whole");
    return QStringLiteral("The class as a whole · ") + QString::number(*memberCount) +
                          (*memberCount == 1 ? QStringLiteral(" student") : QStringLiteral(" students"));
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

// One level of the scope's coverage; without a space, the default source names the scope first
// (none found: the user's own figures).
QCoro::Task<AnalyticsController::Level> levelFor(std::shared_ptr<AnalyticsService> analytics,
                                                 CoverageScope scope,
                                                 AnalyticsController::ScopeSource defaultScope,
                                                 AnalyticsController::Crumb crumb)
{
    if (scope.spaceId.isEmpty() && defaultScope) {
        auto asking = defaultScope();
        if (auto found = co_await std::move(asking)) scope = *found;
    }
    std::optional<QString> nodeId, nodeType;
    if (!crumb.nodeType.isEmpty()) {
        nodeId = crumb.nodeId;
        nodeType = crumb.nodeType;
    }
    auto summary =
        co_await analytics->getPerformanceSummary(scope.aggregate, scope.spaceId, nodeId, nodeType);
    AnalyticsController::Level level = AnalyticsController::levelOf(summary, crumb);
    level.scope = std::move(scope);
    co_return level;
}

} // namespace

Job<> AnalyticsController::load()
{
    auto analytics = _analytics;
    const CoverageScope shown = scope.peek();
    const ScopeSource source = _defaultScope;
    const Crumb crumb = trail.peek().back();
    LoadOptions options;
    options.restart = true;
    auto run = level.run(
        [analytics, shown, source, crumb] { return levelFor(analytics, shown, source, crumb); }, options);
    co_await std::move(run);
    // A scope the default source named holds from now on, the trail's root titled after it.
    const auto* loaded = level.peek().get();
    if (!loaded || loaded->scope == scope.peek()) co_return;
    const CoverageScope named = loaded->scope;
    scope.set(named);
    trail.update([&](std::vector<Crumb>& crumbs) {
        if (!crumbs.empty()) crumbs.front().title = rootTitle(named);
    });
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

namespace {

const QString kKeyRunning = QStringLiteral("RUNNING");
const QString kKeyDone = QStringLiteral("DONE");
const QString kKeySuperseded = QStringLiteral("SUPERSEDED");
const QString kKeyFailed = QStringLiteral("FAILED");

bool filled(const std::optional<QString>& text) { return text && !text->trimmed().isEmpty(); }

} // namespace

QString KeyChangeTexts::cause(const std::optional<QString>& cause)
{
    if (cause == QStringLiteral("RULING")) return QStringLiteral("A dispute ruling");
    if (cause == QStringLiteral("FIX")) return QStringLiteral("An approved fix");
    if (cause == QStringLiteral("EDIT")) return QStringLiteral("An edit of the question");
    return QStringLiteral("A correction");
}

QString KeyChangeTexts::status(const std::optional<QString>& status)
{
    if (!status) return QStringLiteral("Unknown");
    if (*status == QStringLiteral("QUEUED")) return QStringLiteral("Waiting");
    if (*status == kKeyRunning) return QStringLiteral("Re-marking");
    if (*status == kKeyDone) return QStringLiteral("Done");
    if (*status == kKeySuperseded) return QStringLiteral("Replaced");
    if (*status == kKeyFailed) return QStringLiteral("Stopped");
    return *status;
}

bool KeyChangeTexts::failed(const std::optional<QString>& status) { return status == kKeyFailed; }

QString KeyChangeTexts::title(const qm::api::KeyChangeDto& change)
{
    QStringList parts;
    for (const auto& part : {change.courseLabel, change.referenceCode})
        if (part && !part->isEmpty()) parts << *part;
    if (change.fromLabel && !change.fromLabel->isEmpty() && change.toLabel && !change.toLabel->isEmpty())
        parts << *change.fromLabel + QStringLiteral(" \u2192 ") + *change.toLabel;
    return parts.isEmpty() ? QStringLiteral("Answer correction") : parts.join(QStringLiteral(" \u00b7 "));
}

QString KeyChangeTexts::byLine(const qm::api::KeyChangeDto& change, const QDateTime& now)
{
    QString line = cause(change.cause);
    const QString name =
        change.changedBy ? change.changedBy->displayName.value_or(QString()).trimmed() : QString();
    if (!name.isEmpty()) line += QStringLiteral(" by ") + name;
    if (change.changedAt)
        line += QStringLiteral(" \u00b7 ") + TimeLabels::dateTime(change.changedAt->toQDateTime(), now);
    return line;
}

std::optional<KeyChangeTexts::Progress> KeyChangeTexts::progress(const qm::api::KeyChangeDto& change)
{
    if (change.status != kKeyRunning || !change.toRemark || *change.toRemark <= 0) return std::nullopt;
    const qint64 done = change.remarked.value_or(0);
    const double share = std::clamp(double(done) / double(*change.toRemark), 0.0, 1.0);
    return Progress{share, QString::number(done) +
                               QStringLiteral(" of ") + QString::number(*change.toRemark) +
                                              QStringLiteral(" results \u00b7 ") +
                                                             QString::number(std::lround(share * 100)) +
                                                             QStringLiteral("%")};
}

std::optional<QString> KeyChangeTexts::outcome(const qm::api::KeyChangeDto& change)
{
    if (change.status == kKeyDone) {
        // What the re-mark did to the students' scores on the question.
        const qint64 up = change.wentUp.value_or(0);
        const qint64 down = change.wentDown.value_or(0);
        if (up == 0 && down == 0) return QStringLiteral("Re-marked: no score changed");
        return QStringLiteral("Re-marked: ") + QString::number(up) +
                              (up == 1 ? QStringLiteral(" score went up, ")
                                       : QStringLiteral(" scores went up, ")) +
                               QString::number(down) + QStringLiteral(" went down");
    }
    if (change.status == kKeySuperseded)
        return QStringLiteral("A later correction to the same question finished the work");
    if (change.status == kKeyFailed)
        return filled(change.error) ? QStringLiteral("Stopped: ") + change.error->trimmed()
                                    : QStringLiteral("Re-marking stopped");
    return std::nullopt;
}

} // namespace qm
