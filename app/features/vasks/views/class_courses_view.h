#pragma once
// ClassCoursesView: the courses of a class ("/home/class/:spaceId/courses"): a card per running
// course with its tags (Active or Not running, Enrolled or Not enrolled), coordinator, Enrol,
// Outline, Leave, the rejoin rows and the elections switch; then the archived courses card.
#include <QWidget>

#include <memory>

namespace qm {

class ClassCoursesController;
struct RouteContext;

class ClassCoursesView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassCoursesView(const RouteContext& route, QWidget* parent = nullptr);
    explicit ClassCoursesView(std::shared_ptr<ClassCoursesController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<ClassCoursesController> _controller;
};

} // namespace qm
