#pragma once
// Yes/no questions as in-window dialogs with the kit's confirm card.
#include "widgets/device_handover.h"

namespace qm {

// Shows `request` as a modal dialog over the current page; answers true or false, or nothing
// when it was dismissed (Escape or a click beside it, when the request allows that).
[[nodiscard]] QCoro::Task<std::optional<bool>> showConfirmDialog(ConfirmDialogRequest request);

// The runner for the kit's questions (for example the device hand-over), backed by
// showConfirmDialog.
ConfirmDialogRunner confirmDialogRunner();

} // namespace qm
