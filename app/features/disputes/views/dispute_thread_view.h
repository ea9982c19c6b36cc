#pragma once
// "/home/disputes/:disputeId/messages": a dispute's messages and the composer
// (DisputeThreadController, tagged with the dispute's id).
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class DisputeThreadController;

class DisputeThreadView : public QWidget
{
    Q_OBJECT
public:
    explicit DisputeThreadView(const RouteContext& route, QWidget* parent = nullptr);
    DisputeThreadView(std::shared_ptr<DisputeThreadController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<DisputeThreadController> _controller;
};

} // namespace qm
