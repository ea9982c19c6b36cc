#include "widgets/qm_card.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qm {

QMCard::QMCard(QWidget* child, int padding, QWidget* parent) : QWidget(parent), _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(padding, padding, padding, padding);
    _layout->setSpacing(0);
    setChild(child);
    watchTheme(this);
}

void QMCard::setChild(QWidget* child)
{
    if (_child == child) return;
    if (_child) {
        _layout->removeWidget(_child);
        _child->deleteLater();
    }
    _child = child;
    if (_child) _layout->addWidget(_child);
}

void QMCard::setPadding(int padding) { _layout->setContentsMargins(padding, padding, padding, padding); }

void QMCard::setOnTap(std::function<void()> onTap)
{
    _onTap = std::move(onTap);
    setCursor(_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(_onTap ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_Hover, bool(_onTap));
}

void QMCard::setBorderColor(const QColor& color)
{
    _borderColor = color;
    update();
}

void QMCard::paintEvent(QPaintEvent*)
{
    const CardStyle& s = activeTheme().card;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, s.color);
    if (_onTap && (_hovered || _pressed)) {
        p.fillPath(shape, withAlpha(activeTheme().colorScheme.onSurface, _pressed ? 0.10 : 0.04));
    }
    p.setPen(QPen(_borderColor.isValid() ? _borderColor : s.borderColor, s.borderWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    if (_onTap && _keyboardFocus && hasFocus()) {
        p.setPen(QPen(QColor::fromRgba(colors::brandBlue), 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
}

void QMCard::mousePressEvent(QMouseEvent* e)
{
    if (_onTap && e->button() == Qt::LeftButton) {
        _pressed = true;
        update();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void QMCard::mouseReleaseEvent(QMouseEvent* e)
{
    if (_onTap && _pressed && e->button() == Qt::LeftButton) {
        _pressed = false;
        update();
        if (rect().contains(e->position().toPoint())) {
            Q_EMIT tapped();
            _onTap();
        }
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void QMCard::enterEvent(QEnterEvent* e)
{
    _hovered = true;
    update();
    QWidget::enterEvent(e);
}

void QMCard::leaveEvent(QEvent* e)
{
    _hovered = false;
    _pressed = false;
    update();
    QWidget::leaveEvent(e);
}

void QMCard::keyPressEvent(QKeyEvent* e)
{
    if (_onTap && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        Q_EMIT tapped();
        _onTap();
        return;
    }
    QWidget::keyPressEvent(e);
}

void QMCard::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QWidget::focusInEvent(e);
    update();
}

void QMCard::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QWidget::focusOutEvent(e);
    update();
}

} // namespace qm
