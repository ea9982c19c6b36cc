#pragma once
// SmeRequestsView: the page of "/home/admin/sme-requests": the status chips, the total, one row
// per request with its decisions on the waiting list, "Show more", and the empty states. Under
// the app bar, the "Requests" group's tab strip when the staff member holds two or more of its
// pages.
//
// Keys: "sme-requests-status" (chips "sme-requests-status-PENDING" ...), "sme-requests-total",
// "sme-requests-error", "sme-requests-empty", "sme-requests-more", "sme-requests-fold-tabs";
// per request "sme-request-<id>", "sme-request-approve-<id>", "sme-request-primary-<id>",
// "sme-request-decline-<id>", "sme-request-note-<id>".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class SmeRequestsController;

class SmeRequestsView : public QWidget
{
    Q_OBJECT
public:
    explicit SmeRequestsView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<SmeRequestsController>& controller() const { return _controller; }

private:
    std::shared_ptr<SmeRequestsController> _controller;
};

} // namespace qm
