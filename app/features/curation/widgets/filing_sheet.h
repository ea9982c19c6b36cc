#pragma once
// The filing sheet of the filing queue: "File this question", one tick row per place of the
// space's hierarchy (modules flush, subtopics and knowledge points indented under them), and
// "Cancel" / "Save filing". Any rows at any levels may be ticked together. A place the question
// is filed at that is no longer in the tree is listed apart, under "Not in this space's tree",
// ticked, and stays in the filing unless it is unticked.
//
//   auto asked = qm::showFilingSheet(question, c->nodeChoices());
//   std::optional<std::vector<qm::Attachment>> filing = co_await std::move(asked);  // none: cancelled
//
// Keys: "filing-sheet", "filing-row-<id>", "filing-gone-<id>", "filing-cancel", "filing-save".
#include "app/core/vetting/curation_models.h"
#include "app/features/curation/models/curation_queue_models.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

namespace qm {

[[nodiscard]] QCoro::Task<std::optional<std::vector<Attachment>>>
showFilingSheet(CurationQuestion question, std::vector<NodeChoice> choices);

} // namespace qm
