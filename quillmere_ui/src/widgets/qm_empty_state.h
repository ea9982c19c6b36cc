#pragma once
// An icon, a centred message and, only with both a label and an action, a secondary button;
// a page that also offers a way out adds it under that as a text button (addTextAction).
// The message keeps to one line where the page has room (up to a measure of 560) and wraps at
// the page's width, not the button's. Empty lists and failed loads (retryState) use it.
#include "widgets/qm_icon.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace qm {

class QMButton;
class QMLabel;

class QMEmptyState : public QWidget
{
    Q_OBJECT
public:
    QMEmptyState(const QString& message, QMIconKind icon, std::optional<QString> actionLabel = {},
                 std::function<void()> onAction = {}, QWidget* parent = nullptr);
    QMButton* actionButton() const { return _button; }
    // A quieter second choice under the first ("Back to tests" under "Retry").
    QMButton* addTextAction(const QString& label, std::function<void()> onAction);
    QMLabel* messageLabel() const { return _message; }

private:
    QMLabel* _message;
    QMButton* _button = nullptr;
};

} // namespace qm
