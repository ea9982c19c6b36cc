#pragma once
// CurationQueueView: "/home/admin/curation-queue" ("Curate questions"). The filter chips, the
// "Verify: filed under" drop-down (only when the space has modules), and the questions, each
// with where it is filed and "File" or "Re-file", which opens the filing sheet. Keys:
// "curation-queue", "curation-filter-<WIRE>", "curation-scope", "page-spinner", "queue-error"
// (its button "queue-retry"), "queue-no-hierarchy", "queue-empty", "queue-list", a card
// "queue-question-<id>" with "queue-file" or its spinner "queue-filing".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace qm {

class CurationQueueController;
struct CurationQueueRow;
template <class T>
class Computed;

class CurationQueueView : public QWidget
{
    Q_OBJECT
public:
    explicit CurationQueueView(const RouteContext& route, QWidget* parent = nullptr);
    ~CurationQueueView() override;

private:
    std::shared_ptr<CurationQueueController> _controller;
    std::unique_ptr<Computed<std::vector<CurationQueueRow>>> _rows;
};

} // namespace qm
