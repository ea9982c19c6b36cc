#pragma once
// "Content access" of one class: the grant card (a catalog, a reason, an optional end day), then
// one row per entitlement with its source, state, end and scope, and its actions: narrow or change
// the scope, widen it back, withdraw (asked first; never for access granted automatically).
//
// Keys: "entitlements-admin-view", "lea-choose-catalog", "lea-catalog", "lea-reason", "lea-ends",
// "lea-set-end", "lea-clear-end", "lea-grant", "lea-error", "lea-none", "lea-row-<id>",
// "lea-title-<id>", "lea-status-<id>", "lea-scope-<id>", "lea-automatic-<id>",
// "lea-scope-pick-<id>", "lea-widen-<id>", "lea-withdraw-<id>".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class EntitlementsAdminController;

class EntitlementsAdminView : public QWidget
{
    Q_OBJECT
public:
    explicit EntitlementsAdminView(const RouteContext& route, QWidget* parent = nullptr);

    std::shared_ptr<EntitlementsAdminController> controller() const { return _controller; }

private:
    std::shared_ptr<EntitlementsAdminController> _controller;
};

} // namespace qm
