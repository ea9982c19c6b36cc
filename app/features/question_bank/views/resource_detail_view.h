#pragma once
// ResourceDetailView: "/home/resource/:resourceId", one material: its title and kind, the parse
// summary panel, the bank generation panel (options, cost estimate, the generation's phases,
// discard and generate more), its vetting counts with a way into the vetting queue, and "View
// Questions" for an admin.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class BankStatusController;
class ParseSummaryController;
class ResourceDetailController;

class ResourceDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit ResourceDetailView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ResourceDetailController> _controller;
    std::shared_ptr<BankStatusController> _bank;
    std::shared_ptr<ParseSummaryController> _summary;
};

} // namespace qm
