#pragma once
// GroupSettingsView: a group's name and settings over GroupSettingsController, the members' own
// pictures switch, and, for the owner, archiving or reopening the group.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class GroupSettingsController;

class GroupSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupSettingsView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<GroupSettingsController> _controller;
};

} // namespace qm
