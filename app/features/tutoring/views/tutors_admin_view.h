#pragma once
// TutorsAdminView ("/home/admin/tutors"): the search field, the error line, one card per tutor
// (opening their activity while "tutor_activity" is on) or the empty state.
// TutorActivityView ("/home/admin/tutors/:userId/activity"): the tutor's activity summary.
//
// Keys: "tutorsAdminSearch", "tutors-admin-error", "tutors-admin-empty", "tutor-card-<userId>",
// "tutor-acts-<userId>", "tutor-gaps-<userId>", "tutor-activity-error", "activity-summary".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class TutorActivityController;
class TutorsAdminController;

class TutorsAdminView : public QWidget
{
    Q_OBJECT
public:
    explicit TutorsAdminView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<TutorsAdminController>& controller() const { return _controller; }

private:
    std::shared_ptr<TutorsAdminController> _controller;
};

class TutorActivityView : public QWidget
{
    Q_OBJECT
public:
    explicit TutorActivityView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<TutorActivityController>& controller() const { return _controller; }

private:
    std::shared_ptr<TutorActivityController> _controller;
};

} // namespace qm
