#include "app/core/widgets/confirm_dialog.h"
#include "platform/state/overlays.h"

namespace qm {

QCoro::Task<std::optional<bool>> showConfirmDialog(ConfirmDialogRequest request)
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

ConfirmDialogRunner confirmDialogRunner()
{
    return [](ConfirmDialogRequest request) { return showConfirmDialog(std::move(request)); };
}

} // namespace qm
