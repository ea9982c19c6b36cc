#include "widgets/qm_icon_button.h"
#include "widgets/qm_destructive.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QKeyEvent>
#include <QPainter>

namespace qm {

namespace {
constexpr int iconButtonSide = QMIconButton::side;
constexpr qreal iconButtonGlyph = 24;
} // namespace

QMIconButton::QMIconButton(QMIconKind icon, const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent), _icon(icon)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    watchTheme(this);
}

void QMIconButton::setIconKind(QMIconKind icon)
{
    _icon = icon;
    update();
}

void QMIconButton::setDestructive(bool destructive)
{
    _destructive = destructive;
    markDestructive(this, destructive);
    update();
}

void QMIconButton::setColor(const QColor& color)
{
    _color = color;
    update();
}

QSize QMIconButton::sizeHint() const { return {iconButtonSide, iconButtonSide}; }

void QMIconButton::paintEvent(QPaintEvent*)
{
    const AppTheme& t = activeTheme();
    QColor c = _color.isValid() ? _color : t.colorScheme.onSurfaceVariant;
    if (_destructive && !_color.isValid()) c = errorTextColor(t.colorScheme.brightness);
    if (!isEnabled()) c = withAlpha(t.colorScheme.onSurface, 0.38);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    if (isEnabled() && ((underMouse() && _pointerMoved) || isDown())) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(c, isDown() ? 0.12 : 0.08));
        p.drawEllipse(circle);
    }
    if (_keyboardFocus && hasFocus()) {
        p.setPen(QPen(QColor::fromRgba(colors::brandBlue), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
    paintGlyph(p,
               QRectF(circle.center().x() - iconButtonGlyph / 2, circle.center().y() - iconButtonGlyph / 2,
                      iconButtonGlyph, iconButtonGlyph),
               c);
}

void QMIconButton::paintGlyph(QPainter& painter, const QRectF& box, const QColor& colour) const
{
    paintIcon(painter, _icon, box, colour);
}

bool QMIconButton::event(QEvent* e)
{
    // The halo follows the pointer moving over the button; a button that appears under a
    // pointer at rest (a page opened where the last click was) stays plain until it moves.
    if (e->type() == QEvent::HoverMove && !_pointerMoved) {
        _pointerMoved = true;
        update();
    } else if (e->type() == QEvent::HoverLeave || e->type() == QEvent::Hide) {
        _pointerMoved = false;
    }
    return QAbstractButton::event(e);
}

void QMIconButton::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
    update();
}

void QMIconButton::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
}

void QMIconButton::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

} // namespace qm
