#pragma once
// PeopleRolesView: the people search ("/home/admin/people"). Keys: "people-view",
// "people-search" (the field's line edit), "people-searching", "people-clear", "people-error",
// "people-retry", "people-hint" (too short), "people-loading", "people-none", "person-<userId>"
// (a result's card; "person-row-<index>" for one without an id).
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class PeopleRolesController;

class PeopleRolesView : public QWidget
{
    Q_OBJECT
public:
    explicit PeopleRolesView(const RouteContext& route, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<PeopleRolesController> _controller;
    QWidget* _field = nullptr;
};

} // namespace qm
