#pragma once
// GroupDetailView: the group hub ("/home/group/:groupId"), drawn from GroupDetailController:
// who and what the group is, the coordinator note and the election or recall entry, what is
// live (tests to sit, a running study schedule, open re-tests), one entry per page the user may
// open, the "Invite friends" card of a member, and, for those who run the group, invites,
// settings, cohort progress and "Archive group".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class GroupDetailController;

class GroupDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupDetailView(const RouteContext& route, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<GroupDetailController> _controller;
};

} // namespace qm
