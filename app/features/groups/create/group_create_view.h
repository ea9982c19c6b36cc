#pragma once
// GroupCreateView: the "New Group" form over GroupCreateController.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class GroupCreateController;

class GroupCreateView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupCreateView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<GroupCreateController> _controller;
};

} // namespace qm
