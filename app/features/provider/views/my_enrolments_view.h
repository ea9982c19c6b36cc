#pragma once
// MyEnrolmentsView: the page "/home/enrolments", "My classes": the learner's enrolments with
// their status and end of term, "Pay with credits" and "Withdraw", and, after a payment refused
// for too few credits, "Top up credits" (the wallet).
//
// Keys: "enrolments-list", "enrolments-refresh", "enrolments-loading", "enrolments-error",
// "enrolments-retry", "enrolments-empty", "enrolments-action-error", "enrolments-top-up",
// "enrolment-<id>", "enrolment-status-<id>", "enrolment-until-<id>", "enrolment-pay-<id>",
// "enrolment-withdraw-<id>".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class MyEnrolmentsController;
class Navigator;

class MyEnrolmentsView : public QWidget
{
    Q_OBJECT
public:
    explicit MyEnrolmentsView(const RouteContext& route, QWidget* parent = nullptr);
    MyEnrolmentsView(std::shared_ptr<MyEnrolmentsController> controller, Navigator* navigator,
                     QWidget* parent = nullptr);

private:
    std::shared_ptr<MyEnrolmentsController> _controller;
};

} // namespace qm
