#include "app/features/player/question/player_icons.h"

#include "theme/app_theme.h"
#include "theme/theme_host.h"

#include <QPainter>
#include <QPainterPath>

namespace qm {

namespace {

constexpr qreal kPvIconGrid = 24.0;
constexpr qreal kPvIconStroke = 2.0;

QPainterPath pvCloudPath()
{
    QPainterPath cloud;
    cloud.moveTo(7, 19);
    cloud.cubicTo(4.2, 19, 2, 16.9, 2, 14.3);
    cloud.cubicTo(2, 11.9, 3.8, 10, 6.1, 9.7);
    cloud.cubicTo(7, 6.9, 9.4, 5, 12.3, 5);
    cloud.cubicTo(15.7, 5, 18.5, 7.6, 18.8, 11);
    cloud.cubicTo(20.7, 11.3, 22, 12.9, 22, 14.9);
    cloud.cubicTo(22, 17.2, 20.2, 19, 18, 19);
    cloud.closeSubpath();
    return cloud;
}

void pvFillCircle(QPainter& p, QPointF centre, qreal radius)
{
    p.save();
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void pvDrawFlag(QPainter& p, bool filled)
{
    QPainterPath cloth;
    cloth.moveTo(6, 4.5);
    cloth.lineTo(18.5, 4.5);
    cloth.lineTo(15.5, 9);
    cloth.lineTo(18.5, 13.5);
    cloth.lineTo(6, 13.5);
    cloth.closeSubpath();
    if (filled) {
        p.save();
        p.setBrush(p.pen().color());
        p.drawPath(cloth);
        p.restore();
    } else {
        p.drawPath(cloth);
    }
    p.drawLine(QPointF(6, 4), QPointF(6, 21));
}

void pvDrawGlyph(QPainter& p, PlayerIconKind kind)
{
    switch (kind) {
    case PlayerIconKind::cloudSync: {
        p.drawPath(pvCloudPath());
        p.drawArc(QRectF(9, 9.5, 6, 6), 30 * 16, 240 * 16);
        p.drawPolyline(QPolygonF({QPointF(14.6, 9.6), QPointF(14.8, 11.6), QPointF(12.8, 11.9)}));
        return;
    }
    case PlayerIconKind::cloudDone:
        p.drawPath(pvCloudPath());
        p.drawPolyline(QPolygonF({QPointF(8.8, 12.6), QPointF(11, 14.8), QPointF(15.4, 10.4)}));
        return;
    case PlayerIconKind::cloudOff:
        p.drawPath(pvCloudPath());
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        return;
    case PlayerIconKind::timer:
        p.drawEllipse(QPointF(12, 13.5), 7.5, 7.5);
        p.drawLine(QPointF(12, 13.5), QPointF(12, 9));
        p.drawLine(QPointF(9.5, 2.5), QPointF(14.5, 2.5));
        p.drawLine(QPointF(18, 6.5), QPointF(19.5, 5));
        return;
    case PlayerIconKind::infinity: {
        QPainterPath loop;
        loop.moveTo(12, 12);
        loop.cubicTo(9.5, 8.5, 7.5, 8, 6, 8);
        loop.cubicTo(3.8, 8, 2.5, 9.8, 2.5, 12);
        loop.cubicTo(2.5, 14.2, 3.8, 16, 6, 16);
        loop.cubicTo(7.5, 16, 9.5, 15.5, 12, 12);
        loop.cubicTo(14.5, 8.5, 16.5, 8, 18, 8);
        loop.cubicTo(20.2, 8, 21.5, 9.8, 21.5, 12);
        loop.cubicTo(21.5, 14.2, 20.2, 16, 18, 16);
        loop.cubicTo(16.5, 16, 14.5, 15.5, 12, 12);
        p.drawPath(loop);
        return;
    }
    case PlayerIconKind::flagOutline:
        pvDrawFlag(p, false);
        return;
    case PlayerIconKind::flagFilled:
        pvDrawFlag(p, true);
        return;
    case PlayerIconKind::checkCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({QPointF(8, 12.2), QPointF(10.8, 15), QPointF(16.2, 9.4)}));
        return;
    case PlayerIconKind::crossCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(9, 9), QPointF(15, 15));
        p.drawLine(QPointF(15, 9), QPointF(9, 15));
        return;
    case PlayerIconKind::lock:
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
        p.drawArc(QRectF(8, 4, 8, 9), 0, 180 * 16);
        p.drawLine(QPointF(8, 8.5), QPointF(8, 10.5));
        p.drawLine(QPointF(16, 8.5), QPointF(16, 10.5));
        pvFillCircle(p, QPointF(12, 15.5), 1.3);
        return;
    case PlayerIconKind::book: {
        QPainterPath left;
        left.moveTo(12, 6.5);
        left.cubicTo(9.5, 5, 6, 4.6, 3, 5.2);
        left.lineTo(3, 18.5);
        left.cubicTo(6, 17.9, 9.5, 18.3, 12, 19.8);
        p.drawPath(left);
        QPainterPath right;
        right.moveTo(12, 6.5);
        right.cubicTo(14.5, 5, 18, 4.6, 21, 5.2);
        right.lineTo(21, 18.5);
        right.cubicTo(18, 17.9, 14.5, 18.3, 12, 19.8);
        p.drawPath(right);
        p.drawLine(QPointF(12, 6.5), QPointF(12, 19.8));
        return;
    }
    case PlayerIconKind::scrolling:
        for (qreal y : {4.0, 10.0, 16.0})
            p.drawRoundedRect(QRectF(4, y, 16, 4), 1, 1);
        return;
    case PlayerIconKind::oneAtATime:
        p.drawRoundedRect(QRectF(6.5, 4, 11, 16), 1.5, 1.5);
        p.drawLine(QPointF(3, 7), QPointF(3, 17));
        p.drawLine(QPointF(21, 7), QPointF(21, 17));
        return;
    case PlayerIconKind::questionFormat:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawLine(QPointF(4, 17), QPointF(20, 17));
        pvFillCircle(p, QPointF(15, 7), 2.2);
        pvFillCircle(p, QPointF(8, 12), 2.2);
        pvFillCircle(p, QPointF(13, 17), 2.2);
        return;
    case PlayerIconKind::close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        return;
    }
}

} // namespace

void paintPlayerIcon(QPainter& painter, PlayerIconKind kind, const QRectF& rect, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(rect.topLeft());
    const qreal scale = rect.width() / kPvIconGrid;
    painter.scale(scale, scale);
    QPen pen(color, kPvIconStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    pvDrawGlyph(painter, kind);
    painter.restore();
}

PlayerIconView::PlayerIconView(PlayerIconKind kind, qreal size, QColor color, QWidget* parent)
    : QWidget(parent), _kind(kind), _size(size), _color(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    watchTheme(this);
}

void PlayerIconView::setKind(PlayerIconKind kind)
{
    if (_kind == kind) return;
    _kind = kind;
    update();
}

void PlayerIconView::setColor(const QColor& color)
{
    if (_color == color) return;
    _color = color;
    update();
}

QSize PlayerIconView::sizeHint() const
{
    const int side = qRound(_size);
    return {side, side};
}

void PlayerIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor colour = _color.isValid() ? _color : QMTagColorsOf::secondaryText(activeTheme());
    const qreal side = qMin<qreal>(_size, qMin(width(), height()));
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    paintPlayerIcon(painter, _kind, box, colour);
}

} // namespace qm
