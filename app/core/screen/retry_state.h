#pragma once
// The page of a load that failed, on the kit's empty state: the error icon, the reason and
// "Retry".
//
//   auto* failed = qm::retryState(QStringLiteral("courses-error"),
//                                 [c] { return c->error().value_or(QString()); }, reload,
//                                 QStringLiteral("courses-retry"));
//   body->addWidget(failed);
//
// The reason is the text `message` gives, followed as it changes (none: the caller sets it on
// messageLabel()); "Retry" (or `label`) runs `retry`. The page is named `objectName`, its button
// `retryName` when one is given (else the kit's "action").
#include "widgets/qm_empty_state.h"

#include <QString>

#include <functional>

namespace qm {

QMEmptyState* retryState(const QString& objectName, std::function<QString()> message,
                         std::function<void()> retry, const QString& retryName = QString(),
                         const QString& label = QStringLiteral("Retry"));

} // namespace qm
