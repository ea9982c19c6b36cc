#include "app/features/account/views/account_hub_rows.h"

#include "app/core/screen/layout.h"
#include "app/features/shell/views/chevron_view.h"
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

constexpr Space kAcctRowPaddingH = Space::m;
constexpr Space kAcctRowPaddingV = Space::m;
constexpr Space kAcctRowGap = Space::m;
constexpr Space kAcctRowLineGap = Space::xxs;
constexpr qreal kAcctRowRadius = 10;
constexpr qreal kAcctRowHoverAlpha = 0.06;
constexpr qreal kAcctFocusRingWidth = 2;
constexpr int kAcctChevronSize = 20;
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

QWidget* accountChevron() { return new ChevronView({}, kAcctChevronSize); }

QVBoxLayout* accountCardColumn(QStackedWidget* body, const QString& objectName, int maxWidth, Space gap)
{
    return layout::scrolledColumn(body, objectName, maxWidth, gap);
}

QWidget* accountDivider() { return layout::divider(); }

// --- AccountRow

AccountRow::AccountRow(QWidget* leading, const QString& title, std::optional<QString> subtitle,
                       QWidget* trailing, std::function<void()> onTap, QWidget* parent)
    : QMPressable(parent)
{
    _title = accountPlain(
        title, [](const AppTheme& t) { return t.textTheme.bodyLarge.withWeight(QFont::Medium); }, this);
    _subtitle = accountPlain(subtitle.value_or(QString()), accountSmallSecondary(), this);
    _subtitle->setVisible(subtitle && !subtitle->isEmpty());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(kAcctRowPaddingH), px(kAcctRowPaddingV), px(kAcctRowPaddingH),
                            px(kAcctRowPaddingV));
    row->setSpacing(px(kAcctRowGap));
    if (leading) {
        leading->setParent(this);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto* lines = new QVBoxLayout;
    lines->setSpacing(px(kAcctRowLineGap));
    lines->addWidget(_title);
    lines->addWidget(_subtitle);
    row->addLayout(lines, 1);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    setAccessibleName(title);
    setOnTap(std::move(onTap));
}

void AccountRow::setSubtitle(const QString& text)
{
    if (_subtitle->text() != text) _subtitle->setText(text);
    _subtitle->setVisible(!text.isEmpty());
}

void AccountRow::setOnTap(std::function<void()> onTap)
{
    _onTap = std::move(onTap);
    setFocusPolicy(_onTap ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void AccountRow::activate()
{
    if (_onTap && isEnabled()) _onTap();
}

void AccountRow::paintEvent(QPaintEvent*)
{
    if (!_onTap) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (_hovered && isEnabled()) {
        QColor fill = theme.colorScheme.onSurface;
        fill.setAlphaF(kAcctRowHoverAlpha);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, kAcctRowRadius, kAcctRowRadius);
    }
    if (keyboardFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(theme.colorScheme.primary, kAcctFocusRingWidth));
        p.drawRoundedRect(box, kAcctRowRadius, kAcctRowRadius);
    }
}

void AccountRow::enterEvent(QEnterEvent*)
{
    _hovered = true;
    update();
}

void AccountRow::leaveEvent(QEvent*)
{
    _hovered = false;
    update();
}

void AccountRow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) update();
    QMPressable::changeEvent(e);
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
