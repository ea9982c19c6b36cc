#pragma once
// GroupJoinView: the invite page ("/invite/:token"), drawn from GroupJoinController: the
// log-in state, the preview's refusals (each with "Back to Home"), the joined states, or the
// invite card with "Join" (or "Continue" for a class) and "Not now", the way out without joining.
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
