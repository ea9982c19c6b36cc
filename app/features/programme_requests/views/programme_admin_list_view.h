#pragma once
// ProgrammeAdminListView: the programmes of "/home/admin/programmes": the app bar's Library,
// Disciplines, Verification queue and Create programme actions (the last three for staff who may
// verify the directory), the search field "programme-search", the cards "programme-<id>" (label,
// title, "Live" or "Not visible"), and "Load more" under them while more pages exist.
//
// Keys: "programme-list-create", "programme-list-heading", "programme-search",
// "programme-list-searching", "programme-list-loading", "programme-list-error" (its button
// "programme-list-retry"), "programme-list-empty", "programme-list-showing", "programme-list-more",
// the app-bar actions "programme-list-library", "programme-list-disciplines",
// "programme-list-verification", "programme-list-create-action".
#include "platform/state/router.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLineEdit;

namespace qm {

class ProgrammeAdminListController;

class ProgrammeAdminListView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgrammeAdminListView(const RouteContext& route, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<ProgrammeAdminListController> _controller;
    QPointer<QLineEdit> _field;
};

} // namespace qm
