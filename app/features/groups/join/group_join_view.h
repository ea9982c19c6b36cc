#pragma once
// GroupJoinView: the invite page ("/invite/:token"), drawn from GroupJoinController: the
// log-in state, the preview's refusals, the joined states, or the invite card with "Join" (or
// "Continue" for a class).
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class GroupJoinController;

class GroupJoinView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupJoinView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<GroupJoinController> _controller;
};

} // namespace qm
