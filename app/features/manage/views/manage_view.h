#pragma once
// ManageView: the manage hub's page: titled sections of destination cards, each with what waits
// there; a spinner while nothing is shown yet, the error with "Retry", or the empty state.
//
// Keys: "manage-spinner", "manage-error", "manage-empty", "manage-list", "manage-refresh" (the
// app bar's refresh, also F5), "manage-refresh-error" (a failed refresh while destinations are
// shown), "manage-section-<n>",
// "manage-card-<first destination key>", "manage-badge-<key>", "manage-update-<key>".
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace qm {

struct RouteContext;

class ManageController;

class ManageView : public QWidget
{
    Q_OBJECT
public:
    explicit ManageView(const RouteContext& route, QWidget* parent = nullptr);
    explicit ManageView(std::shared_ptr<ManageController> controller, QWidget* parent = nullptr);

private:
    void rebuildList();

    std::shared_ptr<ManageController> _controller;
    QVBoxLayout* _list = nullptr;
};

} // namespace qm
