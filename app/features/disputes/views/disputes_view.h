#pragma once
// "/home/disputes": the student's disputes, one card each (DisputesController).
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class DisputesController;

class DisputesView : public QWidget
{
    Q_OBJECT
public:
    explicit DisputesView(const RouteContext& route, QWidget* parent = nullptr);
    DisputesView(std::shared_ptr<DisputesController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<DisputesController> _controller;
};

} // namespace qm
