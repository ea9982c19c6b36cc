#include "app/core/widgets/confirm_dialog.h"
#include "app/core/screen/leave_check.h"

namespace qm {

QCoro::Task<std::optional<bool>> showConfirmDialog(ConfirmDialogRequest request)
{
    return showConfirmCard(std::move(request));
}

ConfirmDialogRunner confirmDialogRunner()
{
    return [](ConfirmDialogRequest request) { return showConfirmDialog(std::move(request)); };
}

} // namespace qm
