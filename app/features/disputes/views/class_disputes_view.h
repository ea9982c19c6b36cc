#pragma once
// "/home/space/:spaceId/disputes": a class's disputes (ClassDisputesController, tagged with
// spaceId).
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class ClassDisputesController;

class ClassDisputesView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassDisputesView(const RouteContext& route, QWidget* parent = nullptr);
    ClassDisputesView(std::shared_ptr<ClassDisputesController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<ClassDisputesController> _controller;
};

} // namespace qm
