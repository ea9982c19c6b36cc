#pragma once
// An icon, a centred message and, only with both a label and an action, a secondary button.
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
    QMLabel* messageLabel() const { return _message; }

protected:
    // A message set after construction (a bound error text) is measured again.
    bool event(QEvent* event) override;

private:
    // Lets the message run up to a comfortable measure before it wraps.
    void fitMessage();

    QMLabel* _message;
    QMButton* _button = nullptr;
};

} // namespace qm
