#pragma once
// The material's edit sheet: its title, source type, exam year and label (for a past paper) and
// its place in the course outline. "Save" sends only what is set; a failed save keeps the sheet
// open with the reason above the button.
//
//   qm::showResourceEditSheet(controller, &route.services());   // completes at once
//
// "Change" opens the place picker of the material's space (showNodeAttachmentPicker).
#include <QString>

#include <memory>
#include <optional>

namespace qm {

class ResourceDetailController;
class ServiceRegistry;

// A year typed for the exam: digits only, else none.
std::optional<qint64> examYearOf(const QString& text);

void showResourceEditSheet(std::shared_ptr<ResourceDetailController> controller, ServiceRegistry* registry);

} // namespace qm
