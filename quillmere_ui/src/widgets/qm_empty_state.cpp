#include "widgets/qm_empty_state.h"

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
    // Wrapped labels ask for little width; let the message run up to a comfortable measure.
    watchTheme(_message, [label = _message] {
        const int natural = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 2;
        label->setMinimumWidth(qMin(natural, emptyStateMeasure));
    });
    column->addWidget(_message);

    if (actionLabel && onAction) {
        column->addSpacing(16);
        _button = new QMButton(*actionLabel, std::move(onAction), QMButtonVariant::secondary);
        _button->setObjectName(QStringLiteral("action"));
        column->addWidget(_button, 0, Qt::AlignHCenter);
    }
}

} // namespace qm
