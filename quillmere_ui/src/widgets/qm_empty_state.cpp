#include "widgets/qm_empty_state.h"

#include <QEvent>

#include "theme/theme_host.h"
#include "widgets/aligned_item.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QFontMetrics>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int emptyStateMeasure = 560; // the longest line before a message wraps
constexpr int emptyStateLeast = 160;

// The message asks for its one-line width (up to the measure), so it stays on one line where
// the page has room and wraps at the page's width, never at the button's.
class EmptyStateMessage : public QMLabel
{
public:
    using QMLabel::QMLabel;
    QSize sizeHint() const override
    {
        const int w = qMin(naturalWidth(), emptyStateMeasure);
        return {w, heightForWidth(w)};
    }
    // It may narrow to the least width, but its height is asked for the width it is given
    // (heightForWidth): a minimum as tall as the text at the least width would hold that many
    // lines' room under a message that wraps at the page's width, a gap above the button.
    QSize minimumSizeHint() const override
    {
        const int w = qMin(naturalWidth(), emptyStateLeast);
        return {w, heightForWidth(qMin(naturalWidth(), emptyStateMeasure))};
    }

private:
    int naturalWidth() const
    {
        int widest = 0;
        const QFontMetrics metrics(font());
        for (const QString& line : text().split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line));
        return widest + 2;
    }
};
} // namespace

QMEmptyState::QMEmptyState(const QString& message, QMIconKind icon, std::optional<QString> actionLabel,
                           std::function<void()> onAction, QWidget* parent)
    : QWidget(parent)
{
    // Centred by stretches above and below, not by the layout's own alignment: an aligned layout
    // takes the height its contents want at their preferred width, so a sentence wrapping at a
    // narrower page would lose its last lines.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);

    auto* iconView = new QMIconView(icon, 40);
    watchTheme(iconView, [iconView] { iconView->setColor(QMTagColorsOf::secondaryText(activeTheme())); });
    column->addWidget(iconView, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    _message = new EmptyStateMessage(message, bodyMediumStyle());
    _message->setObjectName(QStringLiteral("message"));
    _message->setAlignment(Qt::AlignHCenter);
    _message->setWordWrap(true);
    // Its height follows the width it is given (a new policy would drop word wrap's).
    QSizePolicy wraps(QSizePolicy::Preferred, QSizePolicy::Preferred);
    wraps.setHeightForWidth(true);
    _message->setSizePolicy(wraps);
    // Centred at its own width, its height asked for that width, not the column's.
    addAligned(column, _message, Qt::AlignHCenter);

    if (actionLabel && onAction) {
        column->addSpacing(16);
        _button = new QMButton(*actionLabel, std::move(onAction), QMButtonVariant::secondary);
        _button->setObjectName(QStringLiteral("action"));
        column->addWidget(_button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

QMButton* QMEmptyState::addTextAction(const QString& label, std::function<void()> onAction)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Above the closing stretch.
    const int at = column->count() - 1;
    column->insertSpacing(at, _button ? 4 : 16);
    auto* button = new QMButton(label, std::move(onAction), QMButtonVariant::text);
    column->insertWidget(at + 1, button, 0, Qt::AlignHCenter);
    return button;
}

} // namespace qm
