#pragma once
// UserRolesView: one user's roles page ("/home/admin/users/:userId/roles"). Keys:
// "roles-view", "roles-name", "roles-email", "roles-group" (the group section), "role-TUTOR",
// "role-MEMBER", "roles-platform" (the platform section), "role-SME", "role-CURATOR",
// "role-SUPERVISOR", "role-busy-<name>", "roles-other".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class UserRolesController;

class UserRolesView : public QWidget
{
    Q_OBJECT
public:
    explicit UserRolesView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<UserRolesController> _controller;
};

} // namespace qm
