#pragma once
// TestsListView: the page of "/home/tests", "My Tests". An app bar with the disputes button
// (gavel, count pill, "/home/disputes") and "Create test"; the filter bar (scope card with its
// clear button, status drop-down, progress chips and, for tests of several spaces, space
// chips); the list area (spinner, error with "Retry", filters hiding everything with "Show
// all", the rows, or "No tests yet." with "Create test"); the bottom navigation with Home
// current. "Refresh", F5 or Ctrl+R refreshes, as pulling the list down does on touch screens.
//
// Keys (objectName): "tests-list-view", "tests-disputes", "tests-create", "tests-scope-card",
// "tests-scope-text", "tests-scope-clear", "tests-status", "tests-progress-ALL" / "-TODO" /
// "-DONE", "tests-space-<spaceId>", "tests-spinner", "tests-error", "tests-filtered-empty",
// "tests-empty", "tests-list", "tests-refresh", rows "tests-row-<id>" with "tests-title", "tests-detail-line",
// "tests-daily-line-<id>", "tests-attempted", "daily-state-<lifecycle>", "tests-closed-badge",
// "tests-group-badge" and "tests-status-badge".
#include "quillmere_api_client/model/test_summary.h"
#include "widgets/qm_card.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

struct RouteContext;
class ScreenPage;
class TestsListController;

// One row: a tappable card showing a summary.
class TestRowCard : public QMCard
{
    Q_OBJECT
public:
    struct Parts
    {
        qm::api::TestSummary summary;
        std::optional<QString> dailyLifecycle;
        std::optional<QString> dailyLine;
    };
    TestRowCard(Parts parts, std::function<void()> onTap, QWidget* parent = nullptr);
    // Redraws the row's content for new parts (the card, and its focus, stay).
    void show(Parts parts);

private:
    QWidget* content(const Parts& parts);
};

class TestsListView : public QWidget
{
    Q_OBJECT
public:
    explicit TestsListView(const RouteContext& route, QWidget* parent = nullptr);
    explicit TestsListView(std::shared_ptr<TestsListController> controller, QWidget* parent = nullptr);

    TestsListController& controller() const { return *_controller; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QWidget* buildFilters();
    void buildBody();

    std::shared_ptr<TestsListController> _controller;
    ScreenPage* _page = nullptr;
    bool _shownBefore = false;
};

} // namespace qm
