#pragma once
// The "Add Resource" sheet: a file, a link or a note with a title, a source type and, for a past
// paper, its year and label, added to a space at the location the resource list gave. The sheet
// stays open until the server made the resource (then closes with it) and shows every failure in
// its status line with the form as typed; closing it mid-upload pauses an upload in parts.
//
//   auto shown = qm::showResourceUploadSheet(registry, target);
//   std::optional<qm::api::ResourceDetail> created = co_await std::move(shown);
//
// Keys: "resource-upload-sheet", "upload-location", "upload-kind" (segments "upload-kind-FILE",
// "-LINK", "-NOTE"), "upload-title", "upload-source", "upload-exam-year", "upload-exam-label",
// "upload-file-name", "upload-choose-file", "upload-url", "upload-note", "upload-error",
// "upload-progress", "upload-progress-label", "upload-cancel", "upload-save", "upload-change-location"
// (opens the node attachment picker); the PDF notice
// "pdf-notice".
#include "app/features/my_space/resources/resource_list_controller.h"
#include "app/features/my_space/upload/resource_upload_controller.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace qm {

class ServiceRegistry;

// Registers the sheet's controller under "resource_upload_sheet" while the sheet is open.
[[nodiscard]] QCoro::Task<std::optional<qm::api::ResourceDetail>>
showResourceUploadSheet(ServiceRegistry* registry, ResourceUploadTarget target);

} // namespace qm
