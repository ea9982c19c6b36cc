#pragma once
// The material's edit sheet: its title, source type, exam year and label (for a past paper) and
// its place in the course outline. "Save" sends only what is set; a failed save keeps the sheet
// open with the reason above the button.
//
//   qm::showResourceEditSheet(controller, hierarchy);   // completes at once
#include <QString>

#include <memory>
#include <optional>

namespace qm {

class ContentHierarchyService;
class ResourceDetailController;

// A year typed for the exam: digits only, else none.
std::optional<qint64> examYearOf(const QString& text);

void showResourceEditSheet(std::shared_ptr<ResourceDetailController> controller,
                           std::shared_ptr<ContentHierarchyService> hierarchy);

} // namespace qm
