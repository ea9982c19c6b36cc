#pragma once
// ClassRosterView: the page "/home/provider/class/:classId/students", "Students": the active and
// waiting counts, the last failed admit or decline, and one card per enrolment with "Admit" and
// "Decline" for a waiting one.
//
// Keys: "roster-list", "roster-refresh", "roster-loading", "roster-error", "roster-retry",
// "roster-empty", "roster-summary", "roster-active", "roster-waiting", "roster-action-error",
// "roster-<id>", "roster-status-<id>", "roster-until-<id>", "roster-admit-<id>",
// "roster-decline-<id>".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class ClassRosterController;

class ClassRosterView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassRosterView(const RouteContext& route, QWidget* parent = nullptr);
    explicit ClassRosterView(std::shared_ptr<ClassRosterController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<ClassRosterController> _controller;
};

} // namespace qm
