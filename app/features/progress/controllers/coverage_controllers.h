#pragma once
// AnalyticsController: "/home/analytics/coverage", the syllabus coverage of one space (the class
// as a whole when "aggregate", else the user), its courses first, then one node at a time under
// a trail of breadcrumbs (courses, modules and subtopics open; knowledge points and resources do
// not). Opened without a space, it shows the space that Progress shows, as its default source
// names it; the page says whose figures they are.
//
// ClassScoreChangesController: "/home/space/:spaceId/score-changes", the results a key change
// re-marked in a class (optionally for one key change), pages of 20 appended, the totals stated
// from the first page. KeyChangesController: "/home/admin/key-changes", the answer-key changes
// and how their re-marking went, pages of 20.
#include "app/core/screen/load_state.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/class_score_change_dto.h"
#include "quillmere_api_client/model/class_score_change_page_dto.h"
#include "quillmere_api_client/model/key_change_dto.h"
#include "quillmere_api_client/model/key_change_page_dto.h"
#include "quillmere_api_client/model/node_mastery_dto.h"
#include "quillmere_api_client/model/performance_summary_dto.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AnalyticsService;
class ScoreChangeService;

// Whose coverage the page shows: a space, its title, and whether the figures are the class's as a
// whole or the user's own.
struct CoverageScope
{
    QString spaceId;
    QString title;
    bool aggregate = false;
    bool operator==(const CoverageScope&) const = default;
};

class AnalyticsController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 defaultMinimum = 10;
    // The scope to show when the page was opened without a space (none: the user's own figures).
    using ScopeSource = std::function<QCoro::Task<std::optional<CoverageScope>>()>;
    struct Crumb
    {
        QString nodeType; // empty: the space's courses
        QString nodeId;
        QString title;
        bool operator==(const Crumb&) const = default;
    };
    struct Level
    {
        std::optional<qm::api::NodeMasteryDto> own;
        std::vector<qm::api::NodeMasteryDto> children;
        qint64 minimum = defaultMinimum;
        std::optional<qint64> memberCount;
        CoverageScope scope; // whose figures these are
        bool operator==(const Level&) const = default;
    };

    AnalyticsController(std::shared_ptr<AnalyticsService> analytics, CoverageScope scope,
                        ScopeSource defaultScope = {});

    Rx<CoverageScope> scope;
    Rx<std::vector<Crumb>> trail;
    Loadable<Level> level;

    void onInit() override { reload(); }
    void reload() { launch(load()); }
    [[nodiscard]] Job<> load();
    // Whose figures are shown: the loaded level's scope (the one a default source named), else the
    // page's; and the trail with its root titled after it.
    CoverageScope shownScope() const;
    std::vector<Crumb> shownTrail() const;
    void open(const qm::api::NodeMasteryDto& node);
    void backTo(int index);

    static bool opens(const qm::api::NodeMasteryDto& node);
    // "72%" when the node has enough answers, else none.
    static std::optional<QString> masteryText(const qm::api::NodeMasteryDto& node, qint64 minimum);
    static QString kindText(const qm::api::NodeMasteryDto& node);
    // Splits a summary into the node's own entry and its children (the courses at the top).
    static Level levelOf(const qm::api::PerformanceSummaryDto& summary, const Crumb& crumb);
    // "The class as a whole · 24 students" (the count when known) or "Your own answers".
    static QString whoseLine(const CoverageScope& scope, std::optional<qint64> memberCount);

private:
    std::shared_ptr<AnalyticsService> _analytics;
    ScopeSource _defaultScope;
};

template <class Item>
struct PagedItems
{
    std::vector<Item> items;
    qint64 total = 0;
    qint64 page = 0;
    qint64 wentUp = 0;
    qint64 wentDown = 0;
    bool operator==(const PagedItems&) const = default;
};

class ClassScoreChangesController : public Controller
{
    Q_OBJECT
public:
    using Listed = PagedItems<qm::api::ClassScoreChangeDto>;
    ClassScoreChangesController(std::shared_ptr<ScoreChangeService> changes, QString spaceId,
                                std::optional<QString> keyChangeId);

    const QString spaceId;
    const std::optional<QString> keyChangeId;
    Loadable<Listed> list;
    Rx<bool> loadingMore{false};

    void onInit() override { reload(); }
    void reload();
    void more() { launch(loadMore()); }
    [[nodiscard]] Job<> loadMore();
    bool hasMore() const;
    std::vector<qm::api::ClassScoreChangeDto> items() const;
    // Appends a further page: its entries, and its total when it has one.
    static Listed appended(Listed shown, const qm::api::ClassScoreChangePageDto& page);
    static Listed first(const qm::api::ClassScoreChangePageDto& page);

private:
    std::shared_ptr<ScoreChangeService> _changes;
};

// The wording of one answer correction's card. Cause and status travel as plain text: a value
// the table does not know reads as a plain correction, or as itself for a status.
struct KeyChangeTexts
{
    KeyChangeTexts() = delete;

    // What made it: "RULING", "FIX", "EDIT" in words; any other cause (or none) a plain correction.
    static QString cause(const std::optional<QString>& cause);
    // "Waiting", "Re-marking", "Done", "Replaced", "Stopped"; another state as its own text;
    // "Unknown" without one.
    static QString status(const std::optional<QString>& status);
    // Only a stopped re-marking ("FAILED") reads as an error.
    static bool failed(const std::optional<QString>& status);
    // The course, the question's reference and "from → to" (the pair only when both are set
    // and not empty), joined by " · "; "Answer correction" when none is known.
    static QString title(const qm::api::KeyChangeDto& change);
    // The cause, " by " and who made it (when named), then " · " and when.
    static QString byLine(const qm::api::KeyChangeDto& change, const QDateTime& now);
    // While re-marking ("RUNNING") with results to re-mark: the share done (0 to 1) and its line
    // "12 of 40 results · 30%"; else none.
    struct Progress
    {
        double share = 0;
        QString line;
    };
    static std::optional<Progress> progress(const qm::api::KeyChangeDto& change);
    // "3 up, 1 down" once done, the superseded and stopped sentences; none for other states.
    static std::optional<QString> outcome(const qm::api::KeyChangeDto& change);
};

class KeyChangesController : public Controller
{
    Q_OBJECT
public:
    using Listed = PagedItems<qm::api::KeyChangeDto>;
    explicit KeyChangesController(std::shared_ptr<ScoreChangeService> changes);

    Loadable<Listed> list;
    Rx<bool> loadingMore{false};

    void onInit() override { reload(); }
    void reload();
    void more() { launch(loadMore()); }
    [[nodiscard]] Job<> loadMore();
    bool hasMore() const;
    std::vector<qm::api::KeyChangeDto> items() const;

private:
    std::shared_ptr<ScoreChangeService> _changes;
};

} // namespace qm
