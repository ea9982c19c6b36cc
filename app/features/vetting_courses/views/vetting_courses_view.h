#pragma once
// VettingCoursesView ("/home/vetting-courses", "Pending vetting"): the summary line, the
// difficulty-check line, the search field from 9 courses (or while a search text is in it), and
// one row per course with its label, its classes, its difficulty-check chip and its waiting
// badge ("4 waiting"); the frame's "Show more courses" reads the next page.
//
// Keys: "vetting-courses-error", "vetting-courses-summary", "vetting-courses-checks",
// "vetting-courses-search", "vetting-courses-empty", "vetting-course-<id>" (its badge
// "vetting-course-<id>-waiting", its chip button "vetting-course-<id>-checks" holding the chip
// "vetting-course-checks"), "vetting-courses-more".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class VettingCoursesController;

class VettingCoursesView : public QWidget
{
    Q_OBJECT
public:
    explicit VettingCoursesView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<VettingCoursesController>& controller() const { return _controller; }

private:
    std::shared_ptr<VettingCoursesController> _controller;
};

} // namespace qm
