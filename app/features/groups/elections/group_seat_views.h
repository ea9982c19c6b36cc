#pragma once
// GroupElectionView ("/home/group/:groupId/election") and GroupRecallView
// ("/home/group/:groupId/recall"), drawn from their controllers.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class GroupElectionController;
class GroupRecallController;

class GroupElectionView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupElectionView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<GroupElectionController> _controller;
};

class GroupRecallView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupRecallView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<GroupRecallController> _controller;
};

} // namespace qm
