#pragma once
// MyTutoringView: the page of "/home/tutoring": the error line, the empty state, "This month"
// with the activity summary, and one section per tutored course with its classes.
//
// Keys: "my-tutoring-error", "my-tutoring-empty", "my-tutoring-month", "my-tutoring-course-<i>",
// "my-tutoring-class-<i>-<j>", "page-refresh".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class MyTutoringController;

class MyTutoringView : public QWidget
{
    Q_OBJECT
public:
    explicit MyTutoringView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<MyTutoringController>& controller() const { return _controller; }

private:
    std::shared_ptr<MyTutoringController> _controller;
};

} // namespace qm
