#include "app/core/shared_ui/remove_question_dialog.h"

#include "app/core/widgets/confirm_dialog.h"
#include "widgets/device_handover.h"

namespace qm {

QString removeQuestionText(std::optional<bool> isShared)
{
    if (!isShared)
        return QStringLiteral("It will no longer appear in this space. If it came from a shared question bank, other "
                              "spaces keep it.");
    if (*isShared)
        return QStringLiteral("This question is shared from a question bank, so it stays available to other spaces. "
                              "It will only be hidden from yours.");
    return QStringLiteral("This question belongs to this space and will be archived.");
}

QCoro::Task<bool> confirmRemoveQuestion(std::optional<bool> isShared)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Remove this question?");
    request.text = removeQuestionText(isShared);
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Remove");
    request.destructive = true;
    request.confirmIcon = QMIconKind::close;
    auto shown = showConfirmDialog(request);
    const auto answer = co_await std::move(shown);
    co_return answer.value_or(false);
}

} // namespace qm
