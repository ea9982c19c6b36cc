#pragma once
// The usual leave check of a page with a form: "Discard changes?" while there is unsaved input.
//
//   setLeaveCheck(route, discardChangesCheck([this] { return hasChanges(); }));
//
// Without changes it answers leave at once and shows nothing; with changes it asks, and only
// "Discard" leaves: "Keep editing", Escape and a click beside the dialog stay. The navigator runs
// the check before back, replace, a tab switch, sign-out and the window's close (navigator.h).
#include "platform/state/navigator.h"
#include "widgets/device_handover.h"

#include <functional>

namespace qm {

// The question's wording.
ConfirmDialogRequest discardChangesRequest();

// A leave check over `hasChanges`, asking through `ask` (empty: the kit's confirm card as an
// in-window dialog).
LeaveCheck discardChangesCheck(std::function<bool()> hasChanges, ConfirmDialogRunner ask = {});

// The kit's confirm card as a modal dialog of the installed navigator's overlays: true, false, or
// none when it was dismissed.
[[nodiscard]] QCoro::Task<std::optional<bool>> showConfirmCard(ConfirmDialogRequest request);

} // namespace qm
