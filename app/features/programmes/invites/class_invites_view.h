#pragma once
// "Invite links" for class staff: what a link does, the card that makes one, the link just made
// (shown once), then the class's links - split into live and ended ones with shareable links on,
// one plain list with them off.
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class ClassInvitesController;

class ClassInvitesView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassInvitesView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ClassInvitesController> _controller;
};

} // namespace qm
