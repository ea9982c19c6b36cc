#pragma once
// "/home/tutor/disputes" (TutorDisputesController) and "/home/tutor/disputes/:disputeId/edit"
// (TutorDisputeEditController, tagged with disputeId).
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class TutorDisputeEditController;
class TutorDisputesController;

class TutorDisputesView : public QWidget
{
    Q_OBJECT
public:
    explicit TutorDisputesView(const RouteContext& route, QWidget* parent = nullptr);
    TutorDisputesView(std::shared_ptr<TutorDisputesController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<TutorDisputesController> _controller;
};

class TutorDisputeEditView : public QWidget
{
    Q_OBJECT
public:
    explicit TutorDisputeEditView(const RouteContext& route, QWidget* parent = nullptr);
    TutorDisputeEditView(std::shared_ptr<TutorDisputeEditController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<TutorDisputeEditController> _controller;
};

} // namespace qm
