#pragma once
// GroupMembersView: a group's members or staff over GroupMembersController: the members/staff
// switch, the status chips, the real-names note, the step-down card, and one row per member with
// the actions the user may take on it.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class GroupMembersController;

class GroupMembersView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupMembersView(const RouteContext& route, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<GroupMembersController> _controller;
};

} // namespace qm
