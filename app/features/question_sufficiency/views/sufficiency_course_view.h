#pragma once
// SufficiencyCourseView ("/home/admin/sufficiency/:courseId"): one course's question sufficiency:
// its key figures, what is still needed, and one tile per topic that opens to a table of its
// subtopics (easy, medium and hard counts against what their points need), a subtopic row
// opening to its knowledge points, read 20 at a time.
//
// Keys: "sufficiency-course-error", "sufficiency-refresh-error", "sufficiency-kpis",
// "sufficiency-kpi-<caption>", "sufficiency-still-needed", "sufficiency-no-topics",
// "sufficiency-topic-<id>" (its header "sufficiency-topic-<id>-header", its retry
// "sufficiency-topic-<id>-retry"), "sufficiency-subtopic-<id>", "sufficiency-point-<id>",
// "sufficiency-more-points-<id>", "sufficiency-points-retry-<id>", "sufficiency-no-points-<id>".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class SufficiencyCourseController;

class SufficiencyCourseView : public QWidget
{
    Q_OBJECT
public:
    explicit SufficiencyCourseView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<SufficiencyCourseController>& controller() const { return _controller; }

    static constexpr int kTableMinWidth = 470;
    static constexpr int kWideFrom = 560;

private:
    std::shared_ptr<SufficiencyCourseController> _controller;
};

} // namespace qm
