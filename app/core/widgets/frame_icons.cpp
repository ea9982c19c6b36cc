#include "app/core/widgets/frame_icons.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_icon.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace qm {

namespace {

constexpr qreal iconGrid = 24.0;
constexpr qreal iconStroke = 1.8;

void dot(QPainter& p, QPointF c, qreal r)
{
    p.save();
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, r, r);
    p.restore();
}

void drawFrameIconPath(QPainter& p, FrameIcon icon)
{
    switch (icon) {
    case FrameIcon::home: {
        QPainterPath roof;
        roof.moveTo(3, 11.5);
        roof.lineTo(12, 3.8);
        roof.lineTo(21, 11.5);
        p.drawPath(roof);
        QPainterPath house;
        house.moveTo(5.5, 9.6);
        house.lineTo(5.5, 20);
        house.lineTo(10, 20);
        house.lineTo(10, 14.5);
        house.lineTo(14, 14.5);
        house.lineTo(14, 20);
        house.lineTo(18.5, 20);
        house.lineTo(18.5, 9.6);
        p.drawPath(house);
        return;
    }
    case FrameIcon::groups:
        p.drawEllipse(QPointF(12, 8.2), 3.2, 3.2);
        p.drawArc(QRectF(6.5, 13.5, 11, 9), 0, 180 * 16);
        p.drawLine(QPointF(6.5, 18), QPointF(17.5, 18));
        p.drawEllipse(QPointF(5.2, 10), 2.2, 2.2);
        p.drawArc(QRectF(1.2, 14.2, 6.5, 7), 90 * 16, 90 * 16);
        p.drawEllipse(QPointF(18.8, 10), 2.2, 2.2);
        p.drawArc(QRectF(16.3, 14.2, 6.5, 7), 0, 90 * 16);
        return;
    case FrameIcon::insights:
        p.drawPolyline(QPolygonF({QPointF(3.5, 18), QPointF(9, 12), QPointF(13, 15.5), QPointF(20.5, 7)}));
        dot(p, QPointF(3.5, 18), 1.7);
        dot(p, QPointF(9, 12), 1.7);
        dot(p, QPointF(13, 15.5), 1.7);
        dot(p, QPointF(20.5, 7), 1.7);
        // The small sparkle of the "insights" glyph.
        p.drawLine(QPointF(15.5, 4), QPointF(15.5, 7));
        p.drawLine(QPointF(14, 5.5), QPointF(17, 5.5));
        return;
    case FrameIcon::tune:
        p.drawLine(QPointF(3, 6), QPointF(13, 6));
        p.drawLine(QPointF(17, 6), QPointF(21, 6));
        p.drawLine(QPointF(15, 3.5), QPointF(15, 8.5));
        p.drawLine(QPointF(3, 12), QPointF(7, 12));
        p.drawLine(QPointF(11, 12), QPointF(21, 12));
        p.drawLine(QPointF(9, 9.5), QPointF(9, 14.5));
        p.drawLine(QPointF(3, 18), QPointF(11, 18));
        p.drawLine(QPointF(15, 18), QPointF(21, 18));
        p.drawLine(QPointF(13, 15.5), QPointF(13, 20.5));
        return;
    case FrameIcon::notifications: {
        QPainterPath bell;
        bell.moveTo(6, 17);
        bell.lineTo(6, 11);
        bell.cubicTo(6, 7.3, 8.5, 4.8, 12, 4.8);
        bell.cubicTo(15.5, 4.8, 18, 7.3, 18, 11);
        bell.lineTo(18, 17);
        bell.lineTo(19.8, 18.6);
        bell.lineTo(4.2, 18.6);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawArc(QRectF(10, 19, 4, 3), 180 * 16, 180 * 16);
        p.drawLine(QPointF(12, 2.8), QPointF(12, 4.6));
        return;
    }
    case FrameIcon::moreVert:
        dot(p, QPointF(12, 5.5), 1.9);
        dot(p, QPointF(12, 12), 1.9);
        dot(p, QPointF(12, 18.5), 1.9);
        return;
    case FrameIcon::manageAccounts:
        p.drawEllipse(QPointF(9.5, 8), 3.8, 3.8);
        p.drawArc(QRectF(2.5, 14, 13, 11), 90 * 16, 90 * 16);
        p.drawLine(QPointF(2.5, 19.5), QPointF(11, 19.5));
        // The gear.
        p.drawEllipse(QPointF(17.5, 16.5), 2.6, 2.6);
        for (int i = 0; i < 6; ++i) {
            const qreal a = i * M_PI / 3;
            p.drawLine(QPointF(17.5 + 3.2 * std::cos(a), 16.5 + 3.2 * std::sin(a)),
                       QPointF(17.5 + 4.4 * std::cos(a), 16.5 + 4.4 * std::sin(a)));
        }
        return;
    case FrameIcon::logout:
        p.drawPolyline(QPolygonF({QPointF(10, 4), QPointF(4.5, 4), QPointF(4.5, 20), QPointF(10, 20)}));
        p.drawLine(QPointF(9.5, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({QPointF(16, 8), QPointF(20, 12), QPointF(16, 16)}));
        return;
    case FrameIcon::lock:
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
        p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
        p.drawLine(QPointF(8, 10), QPointF(8, 10.5));
        p.drawLine(QPointF(16, 10), QPointF(16, 10.5));
        dot(p, QPointF(12, 15.5), 1.3);
        return;
    case FrameIcon::cloudOff: {
        QPainterPath cloud;
        cloud.moveTo(17.5, 19);
        cloud.lineTo(6.5, 19);
        cloud.cubicTo(4, 19, 2.5, 17.2, 2.5, 15);
        cloud.cubicTo(2.5, 12.9, 4.1, 11.2, 6.2, 11);
        cloud.cubicTo(6.6, 9.6, 7.3, 8.5, 8.3, 7.7);
        p.drawPath(cloud);
        QPainterPath back;
        back.moveTo(10.6, 6.1);
        back.cubicTo(11.1, 6, 11.5, 6, 12, 6);
        back.cubicTo(15, 6, 17.4, 8.2, 17.9, 11.1);
        back.cubicTo(20, 11.3, 21.5, 13, 21.5, 15.1);
        back.cubicTo(21.5, 16.1, 21.1, 17, 20.5, 17.7);
        p.drawPath(back);
        p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
        return;
    }
    case FrameIcon::error:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 13));
        dot(p, QPointF(12, 16.4), 1.25);
        return;
    }
}

} // namespace

void paintFrameIcon(QPainter& painter, FrameIcon icon, const QRectF& rect, const QColor& color)
{
    if (rect.isEmpty()) return;
    const qreal side = qMin(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / iconGrid, side / iconGrid);
    painter.setPen(QPen(color, iconStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    drawFrameIconPath(painter, icon);
    painter.restore();
}

QIcon makeFrameIcon(FrameIcon icon, const QColor& color, int size)
{
    QIcon result;
    for (qreal ratio : {1.0, 2.0}) {
        QPixmap pm(QSize(size, size) * ratio);
        pm.setDevicePixelRatio(ratio);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paintFrameIcon(p, icon, QRectF(0, 0, size, size), color);
        p.end();
        result.addPixmap(pm);
    }
    return result;
}

FrameIconView::FrameIconView(FrameIcon icon, qreal size, QColor color, QWidget* parent)
    : QWidget(parent), _icon(icon), _size(size), _color(std::move(color))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    watchTheme(this);
}

void FrameIconView::setColor(const QColor& color)
{
    _color = color;
    update();
}

QSize FrameIconView::sizeHint() const
{
    const int s = int(std::ceil(_size)); // icons keep their size under the text scale
    return {s, s};
}

void FrameIconView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor c = _color.isValid() ? _color : activeTheme().colorScheme.onSurfaceVariant;
    const qreal s = qMin(width(), height());
    paintFrameIcon(p, _icon, QRectF((width() - s) / 2, (height() - s) / 2, s, s), c);
}

FrameIconButton::FrameIconButton(FrameIcon icon, const QString& tooltip, QWidget* parent)
    : QMIconButton(QMIconKind::none, tooltip, parent), _icon(icon)
{
    setFocusPolicy(Qt::StrongFocus);
}

void FrameIconButton::paintGlyph(QPainter& painter, const QRectF& box, const QColor& colour) const
{
    paintFrameIcon(painter, _icon, box, colour);
}

void FrameIconButton::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

} // namespace qm
