#pragma once
// SufficiencyListView ("/home/admin/sufficiency"): the courses ranked by how well their question
// banks cover their outlines: the discipline field (opening the discipline picker), the search
// field and the order chip, the count line, the score ring's legend, and one row per course
// with its score ring, readiness pill and three bars; the frame's "Show more" reads the next page.
//
// Keys: "sufficiency-discipline", "sufficiency-search", "sufficiency-sort" (its menu
// "sufficiency-sort-menu" with "SCORE_ASC", "SCORE_DESC", "CODE"), "sufficiency-error",
// "sufficiency-count", "sufficiency-line-error", "sufficiency-empty", "sufficiency-course-<id>",
// "sufficiency-score-legend", "sufficiency-more"; in the picker "sufficiency-discipline-sheet",
// "sufficiency-discipline-search", "sufficiency-discipline-all", "sufficiency-discipline-<id>",
// "sufficiency-discipline-none", "sufficiency-discipline-error", "sufficiency-discipline-retry".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class SufficiencyListController;

class SufficiencyListView : public QWidget
{
    Q_OBJECT
public:
    explicit SufficiencyListView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<SufficiencyListController>& controller() const { return _controller; }

private:
    std::shared_ptr<SufficiencyListController> _controller;
};

} // namespace qm
