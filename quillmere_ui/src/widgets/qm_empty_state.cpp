#include "widgets/qm_empty_state.h"

#include <QEvent>

#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QFontMetrics>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int emptyStateMeasure = 320;
} // namespace

QMEmptyState::QMEmptyState(const QString& message, QMIconKind icon, std::optional<QString> actionLabel,
                           std::function<void()> onAction, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignCenter);

    auto* iconView = new QMIconView(icon, 40);
    watchTheme(iconView, [iconView] { iconView->setColor(QMTagColorsOf::secondaryText(activeTheme())); });
    column->addWidget(iconView, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    _message = new QMLabel(message, bodyMediumStyle());
    _message->setObjectName(QStringLiteral("message"));
    _message->setAlignment(Qt::AlignHCenter);
    _message->setWordWrap(true);
    // Wrapped labels ask for little width; the font follows the theme.
    watchTheme(_message, [this] { fitMessage(); });
    column->addWidget(_message);

    if (actionLabel && onAction) {
        column->addSpacing(16);
        _button = new QMButton(*actionLabel, std::move(onAction), QMButtonVariant::secondary);
        _button->setObjectName(QStringLiteral("action"));
        column->addWidget(_button, 0, Qt::AlignHCenter);
    }
}

void QMEmptyState::fitMessage()
{
    const int natural = QFontMetrics(_message->font()).horizontalAdvance(_message->text()) + 2;
    const int wanted = qMin(natural, emptyStateMeasure);
    if (_message->minimumWidth() != wanted) _message->setMinimumWidth(wanted);
}

bool QMEmptyState::event(QEvent* event)
{
    // A label whose text changed asks its parent for a new layout.
    if (event->type() == QEvent::LayoutRequest) fitMessage();
    return QWidget::event(event);
}

} // namespace qm
