#pragma once
// The leave question of the class page: what leaving would mean, read from the server's preview
// (the courses dropped, what the user stops teaching, whether they keep owning the class and can
// come back), or what stands in the way (a paid place, coordinator roles to hand over first).
// "Leave class" is enabled only on a held preview whose canLeave is true, while no leave runs.
//
//   std::optional<bool> yes = co_await showLeaveClassDialog(controller, onOpenRole);
#include "app/core/shared_ui/class_member_removal.h"
#include "quillmere_api_client/model/held_class_role_dto.h"
#include "quillmere_api_client/model/leave_class_preview_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class MyClassController;

// "You coordinate A and B. Hand them over or step down first."
QString heldRolesSentence(const std::vector<qm::api::HeldClassRoleDto>& roles);
// "You will leave A and its 2 courses: B, C."
QString leaveSummary(const qm::api::LeaveClassPreviewDto& preview);

// Answers true for "Leave class", false for "Cancel", nothing when dismissed. A tapped role row
// closes the dialog with false and then calls `onOpenRole`.
[[nodiscard]] QCoro::Task<std::optional<bool>>
showLeaveClassDialog(std::shared_ptr<MyClassController> controller,
                     std::function<void(const qm::api::HeldClassRoleDto&)> onOpenRole);

} // namespace qm
