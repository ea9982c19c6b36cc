#include "app/core/screen/leave_check.h"

#include "platform/state/overlays.h"

#include <optional>
#include <utility>

namespace qm {

namespace {

QCoro::Task<LeaveAnswer> askToDiscard(bool changed, ConfirmDialogRunner ask)
{
    if (!changed) co_return LeaveAnswer::leave;
    auto asked = ask(discardChangesRequest());
    const std::optional<bool> discard = co_await std::move(asked);
    co_return discard.value_or(false) ? LeaveAnswer::leave : LeaveAnswer::stay;
}

} // namespace

ConfirmDialogRequest discardChangesRequest()
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Discard changes?");
    request.text = QStringLiteral("What you entered on this page has not been saved.");
    request.cancelLabel = QStringLiteral("Keep editing");
    request.confirmLabel = QStringLiteral("Discard");
    request.destructive = true;
    request.confirmIcon = QMIconKind::deleteOutline;
    return request;
}

LeaveCheck discardChangesCheck(std::function<bool()> hasChanges, ConfirmDialogRunner ask)
{
    if (!ask) ask = [](ConfirmDialogRequest request) { return showConfirmCard(std::move(request)); };
    return [hasChanges = std::move(hasChanges), ask = std::move(ask)] {
        return askToDiscard(hasChanges && hasChanges(), ask);
    };
}

QCoro::Task<std::optional<bool>> showConfirmCard(ConfirmDialogRequest request)
{
    OverlayOptions options;
    options.dismissible = request.dismissibleByTapOutside;
    // The kit card draws its own surface: the overlay's card stays transparent around it.
    options.objectName = QStringLiteral("qmKitDialogCard");
    return qm::showDialog<bool>(
        [request](OverlayResult<bool> done) -> QWidget* {
            auto* card = new QMConfirmDialogCard(request);
            QObject::connect(card, &QMConfirmDialogCard::answered, card,
                             [done](bool answer) { done.finish(answer); });
            return card;
        },
        options);
}

} // namespace qm
