#include "app/core/shared_ui/account_hub_rows.h"

#include "app/core/screen/layout.h"
#include "theme/app_colors.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr qreal kAcctRowHoverAlpha = 0.06;
constexpr qreal kAcctFocusRingWidth = 2;
constexpr qreal kAcctDisabledOpacity = 0.45;
constexpr int kAcctDangerPaddingH = 12;
constexpr int kAcctDangerPaddingV = 8;
constexpr int kAcctDangerMinHeight = 36;

bool accountIsDark(const AppTheme& theme) { return theme.colorScheme.brightness == Brightness::dark; }

} // namespace

QColor accountErrorColour(const AppTheme& theme)
{
    return QColor::fromRgba(accountIsDark(theme) ? colors::errorDark : colors::errorLight);
}

QColor accountSecondaryColour(const AppTheme& theme)
{
    return QColor::fromRgba(accountIsDark(theme) ? colors::secondaryTextDark : colors::secondaryTextLight);
}

QMLabel* accountPlain(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

StyleOf accountSmallSecondary()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(accountSecondaryColour(t)); };
}

StyleOf accountSmallError()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(accountErrorColour(t)); };
}

QMLabel* accountHeading(const QString& text, QWidget* parent)
{
    auto* heading = accountPlain(
        text,
        [](const AppTheme& t) {
            return t.textTheme.titleSmall.withColor(t.colorScheme.onSurfaceVariant)
                .withWeight(QFont::DemiBold);
        },
        parent);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    return heading;
}

QMIconView* accountIcon(QMIconKind kind, qreal size)
{
    auto* icon = new QMIconView(kind, size);
    watchTheme(icon, [icon] { icon->setColor(activeTheme().colorScheme.primary); });
    return icon;
}

QWidget* accountChevron() { return QMListTile::chevron(); }

QVBoxLayout* accountCardColumn(QStackedWidget* body, const QString& objectName, int maxWidth, Space gap)
{
    return layout::scrolledColumn(body, objectName, maxWidth, gap);
}

QWidget* accountDivider() { return layout::divider(); }

// --- Rows

QMListTile* accountRow(QWidget* leading, const QString& title, std::optional<QString> subtitle,
                       QWidget* trailing, std::function<void()> onTap, QWidget* parent)
{
    auto* row = new QMListTile(leading, title, std::move(subtitle), trailing, std::move(onTap), parent);
    row->setSecondaryStyle(accountSmallSecondary());
    return row;
}

// --- AccountDangerButton

AccountDangerButton::AccountDangerButton(const QString& label, QWidget* parent) : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    watchTheme(this, [this] { updateGeometry(); });
}

QFont AccountDangerButton::labelFont() const { return scaledFont(activeTheme().textTheme.labelLarge); }

QSize AccountDangerButton::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    return {metrics.horizontalAdvance(text()) + 2 * kAcctDangerPaddingH,
            std::max(kAcctDangerMinHeight, metrics.height() + 2 * kAcctDangerPaddingV)};
}

void AccountDangerButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    QColor colour = accountErrorColour(theme);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (_hovered && isEnabled()) {
        QColor fill = colour;
        fill.setAlphaF(kAcctRowHoverAlpha * 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
    if (!isEnabled()) p.setOpacity(kAcctDisabledOpacity);
    p.setFont(labelFont());
    p.setPen(colour);
    p.drawText(rect(), Qt::AlignCenter, text());
    p.setOpacity(1);
    if (_keyboardFocus && hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(theme.colorScheme.primary, kAcctFocusRingWidth));
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
}

void AccountDangerButton::enterEvent(QEnterEvent*)
{
    _hovered = true;
    update();
}

void AccountDangerButton::leaveEvent(QEvent*)
{
    _hovered = false;
    update();
}

void AccountDangerButton::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
}

void AccountDangerButton::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
}

} // namespace qm
