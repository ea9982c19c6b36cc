#pragma once
// Where a question of the vetting queue is filed, and re-filing it: one row per knowledge point
// the question is filed under (its place in the outline; who moved it and where it was before),
// with "Change" (the point picker "File this question under") or "Undo" of the reviewer's own
// move; and the point picker sheet itself. The views only show and forward: the controller loads
// and searches the outline, remembers the picked point and sends the move.
//
//   QWidget* rows = qm::filedUnderRows(controller, item);   // null when nothing is shown
//   qm::openPointPicker(controller, question, point);
#include "app/features/vetting/controllers/vetting_queue_controller.h"

#include <QWidget>

namespace qm {

// The heading of a filed-under row: "Filed under", "Filed under, moved by you" or "Filed under,
// moved by " and the mover ("another vetter" without a name).
QString filedUnderHeading(const FiledPoint& point);

QWidget* filedUnderRows(VettingQueueController* controller, const VettingCardItem& item);
void openPointPicker(VettingQueueController* controller, VettingQuestion question, FiledPoint point);

} // namespace qm
