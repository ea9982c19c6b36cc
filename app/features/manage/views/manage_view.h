#pragma once
// ManageView: the manage hub's page: titled sections of destination cards, each with what waits
// there; a spinner while nothing is shown yet, the error with "Retry", or the empty state.
//
// Keys: "manage-spinner", "manage-error", "manage-empty", "manage-list", "manage-refresh" (the
// app bar's refresh, also F5), "manage-refresh-error" (a failed refresh while destinations are
// shown), "chatInboxButton" (in the bar), "manage-section-<n>",
// "manage-card-<first destination key>", "manage-badge-<key>", "manage-update-<key>".
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace qm {

struct RouteContext;

class ManageController;
class ServiceRegistry;

class ManageView : public QWidget
{
    Q_OBJECT
public:
    explicit ManageView(const RouteContext& route, QWidget* parent = nullptr);
    // `registry`: where the chat entry reads its switches and engine (null: the process one).
    explicit ManageView(std::shared_ptr<ManageController> controller, ServiceRegistry* registry = nullptr,
                        QWidget* parent = nullptr);

private:
    void rebuildList();

    std::shared_ptr<ManageController> _controller;
    QVBoxLayout* _list = nullptr;
};

} // namespace qm
