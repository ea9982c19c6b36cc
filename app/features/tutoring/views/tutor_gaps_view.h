#pragma once
// TutorGapsView: the page of "/home/admin/tutor-gaps": the two scope chips with their totals,
// the error line, one row per course (opening its tutor pool; with the interest switch for
// administrators), "Show more" and the empty states.
//
// Keys: "tutorGaps-offers", "tutorGaps-scope-short", "tutorGaps-scope-inUse", "tutorGaps-error",
// "tutorGaps-empty", "tutorGaps-more", "tutorGaps-more-spinner"; per course "tutorGap-<id>",
// "tutorGap-open-<id>", "tutorGap-offers-<id>", "tutorGap-reason-<id>-<i>".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class TutorGapsController;

class TutorGapsView : public QWidget
{
    Q_OBJECT
public:
    explicit TutorGapsView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<TutorGapsController>& controller() const { return _controller; }

private:
    std::shared_ptr<TutorGapsController> _controller;
};

} // namespace qm
