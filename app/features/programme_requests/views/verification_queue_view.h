#pragma once
// VerificationQueueView: "/home/admin/verification-queue" with its two tabs, "To verify" (the
// directory entries waiting for a decision, filtered by type) and "Requests" (the faculties and
// departments asked for), each label counting its queue. Rows of both may carry the requester
// menu for an administrator when "admin_messages" is on.
//
// Keys: "verification-tabs" (tabs "-verify", "-requests"), "verification-loading",
// "verification-filter" (chips "-ALL", "-INSTITUTION", ...), "verification-error",
// "verification-heading", "verification-empty", rows "queue-row-<id>" with "verify-<id>",
// "reject-<id>", "claim-<id>", "queue-row-menu-<id>"; the verify dialog "verify-dialog" with
// "verify-name", "verify-state", "verify-aliases", "verify-send"; "node-requests-loading",
// "node-requests-failed" (button "node-requests-retry"), "node-requests-empty",
// "node-requests-error", rows "node-request-<id>" with "create-node-<id>".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class NodeRequestQueueController;
class VerificationQueueController;

class VerificationQueueView : public QWidget
{
    Q_OBJECT
public:
    explicit VerificationQueueView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<VerificationQueueController> _queue;
    std::shared_ptr<NodeRequestQueueController> _nodes;
};

} // namespace qm
