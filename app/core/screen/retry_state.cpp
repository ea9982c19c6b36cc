#include "app/core/screen/retry_state.h"

#include "app/core/screen/bind.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

namespace qm {

QMEmptyState* retryState(const QString& objectName, std::function<QString()> message,
                         std::function<void()> retry, const QString& retryName, const QString& label)
{
    auto* state = new QMEmptyState(QString(), QMIconKind::errorOutline, label, std::move(retry));
    state->setObjectName(objectName);
    if (!retryName.isEmpty() && state->actionButton()) state->actionButton()->setObjectName(retryName);
    if (message) bindText(state->messageLabel(), std::move(message));
    return state;
}

} // namespace qm
