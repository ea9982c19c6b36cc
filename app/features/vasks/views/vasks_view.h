#pragma once
// VasksView: the Vasks tab ("/home/groups"): the user's Vasks in their groups ("Waiting for
// approval", "Your courses" with "See more courses", "Your classes", "Your institutions", "Also
// in"), the archive card, "Your own study", "Create group" in the app bar and "Join".
//
// Keys: "vasks-list", "vasks-refresh", "vasks-loading", "vasks-error", "vasks-retry",
// "vasks-empty", "vasks-create-group", "vasks-join", "vasks-group-<n>" (0 waiting … 4 also in),
// "vask-<id>", "vask-info-<id>", "vask-unread-<id>", "vasks-see-more-courses",
// "vasks-courses-showing", "vasks-archived", "vasks-own-study", "vasks-own-study-manage",
// "vasks-own-course-<id>".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class MyCoursesController;
class VasksController;

class ServiceRegistry;

class VasksView : public QWidget
{
    Q_OBJECT
public:
    explicit VasksView(const RouteContext& route, QWidget* parent = nullptr);
    // `registry`: where the chat switch and engine are read (null: the process registry).
    VasksView(std::shared_ptr<VasksController> controller, std::shared_ptr<MyCoursesController> courses,
              ServiceRegistry* registry = nullptr, QWidget* parent = nullptr);

private:
    std::shared_ptr<VasksController> _controller;
    std::shared_ptr<MyCoursesController> _courses;
};

} // namespace qm
