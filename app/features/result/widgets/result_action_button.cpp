#include "app/features/result/widgets/result_action_button.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_spinner.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qm {

namespace {
constexpr qreal kActionHeight = 40;
constexpr qreal kActionCompactHeight = 32;
constexpr qreal kActionIcon = 18;
constexpr qreal kActionCompactIcon = 16;
constexpr qreal kActionGap = 8;
constexpr qreal kActionCompactPadH = 10;
constexpr qreal kActionSpinner = 18;
constexpr int kActionHoverAlpha = 20;
constexpr int kActionPressedAlpha = 31;
constexpr int kActionDisabledAlpha = 97;

const ButtonStyle& actionStyleOf(const AppTheme& theme, QMButtonVariant variant)
{
    switch (variant) {
    case QMButtonVariant::primary:
        return theme.filledButton;
    case QMButtonVariant::secondary:
        return theme.outlinedButton;
    case QMButtonVariant::text:
        break;
    }
    return theme.textButton;
}

QColor actionAlpha(QColor color, int a)
{
    color.setAlpha(a);
    return color;
}
} // namespace

ResultActionButton::ResultActionButton(const QString& label, ResultGlyph glyph, QMButtonVariant variant,
                                       QWidget* parent)
    : QAbstractButton(parent), _glyph(glyph), _variant(variant)
{
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    _spinner = new QMSpinner(kActionSpinner, 2.4, this);
    _spinner->hide();
    watchTheme(this, [this] { updateGeometry(); });
}

void ResultActionButton::setGlyph(ResultGlyph glyph)
{
    _glyph = glyph;
    update();
}

void ResultActionButton::setColor(const QColor& color)
{
    _color = color;
    update();
}

void ResultActionButton::setBusy(bool busy)
{
    _busy = busy;
    _spinner->setVisible(busy);
    setEnabled(!busy);
    update();
}

void ResultActionButton::setFullWidth(bool fullWidth)
{
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void ResultActionButton::setCompact(bool compact)
{
    _compact = compact;
    updateGeometry();
}

QFont ResultActionButton::labelFont() const
{
    const AppTheme& theme = activeTheme();
    TextStyle style = _compact ? theme.textTheme.labelMedium : theme.textTheme.labelLarge;
    style.weight = actionStyleOf(theme, _variant).labelWeight;
    return scaledFont(style);
}

qreal ResultActionButton::padH() const
{
    return _compact ? kActionCompactPadH : actionStyleOf(activeTheme(), _variant).paddingH;
}

qreal ResultActionButton::minHeight() const { return _compact ? kActionCompactHeight : kActionHeight; }

QSize ResultActionButton::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    const qreal icon = _compact ? kActionCompactIcon : kActionIcon;
    const qreal width = 2 * padH() + icon + kActionGap + fm.horizontalAdvance(text());
    return {int(std::ceil(width)), int(std::ceil(qMax(minHeight(), fm.height() + 8)))};
}

QSize ResultActionButton::minimumSizeHint() const
{
    const qreal icon = _compact ? kActionCompactIcon : kActionIcon;
    return {int(std::ceil(2 * padH() + icon)), sizeHint().height()};
}

void ResultActionButton::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    const ButtonStyle& style = actionStyleOf(theme, _variant);
    QColor fill = style.background;
    QColor fg = style.foreground;
    QColor outline = style.outline;
    if (_color.isValid()) {
        if (_variant == QMButtonVariant::primary)
            fill = _color;
        else
            fg = _color;
    }
    if (!isEnabled() && !_busy) {
        fg = actionAlpha(theme.colorScheme.onSurface, kActionDisabledAlpha);
        if (_variant == QMButtonVariant::primary) fill = actionAlpha(theme.colorScheme.onSurface, 31);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qMin<qreal>(style.radius, box.height() / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    if (fill.isValid() && fill.alpha() > 0) p.fillPath(shape, fill);
    if (isEnabled() && (_hovered || isDown()))
        p.fillPath(shape, actionAlpha(fg, isDown() ? kActionPressedAlpha : kActionHoverAlpha));
    if (outline.isValid() && style.outlineWidth > 0) {
        p.setPen(QPen(outline, style.outlineWidth));
        p.drawPath(shape);
    }
    if (_keyboardFocus && hasFocus()) {
        p.setPen(QPen(QColor::fromRgba(colors::brandBlue), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
    if (_busy) {
        _spinner->setColor(fg);
        return;
    }
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    const qreal icon = _compact ? kActionCompactIcon : kActionIcon;
    const qreal available = qMax<qreal>(0, width() - 2 * padH() - icon - kActionGap);
    const QString label = fm.elidedText(text(), Qt::ElideRight, available);
    const qreal content = icon + kActionGap + fm.horizontalAdvance(label);
    qreal x = (width() - content) / 2;
    paintResultGlyph(p, _glyph, QRectF(x, (height() - icon) / 2, icon, icon), fg);
    x += icon + kActionGap;
    p.setFont(font);
    p.setPen(fg);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
}

void ResultActionButton::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
    update();
}

void ResultActionButton::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
}

void ResultActionButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void ResultActionButton::enterEvent(QEnterEvent* e)
{
    _hovered = true;
    update();
    QAbstractButton::enterEvent(e);
}

void ResultActionButton::leaveEvent(QEvent* e)
{
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void ResultActionButton::resizeEvent(QResizeEvent* e)
{
    QAbstractButton::resizeEvent(e);
    _spinner->move((width() - int(kActionSpinner)) / 2, (height() - int(kActionSpinner)) / 2);
}

} // namespace qm
