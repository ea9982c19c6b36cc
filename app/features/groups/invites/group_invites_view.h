#pragma once
// GroupInvitesView: a group's invite links over GroupInvitesController: the create card, the
// one-time card of the link just made, then the live and ended links (shareable links on) or
// every invite in one list (off).
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class GroupInvitesController;

class GroupInvitesView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupInvitesView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<GroupInvitesController> _controller;
};

} // namespace qm
