#include "widgets/qm_icon.h"

#include "theme/theme_host.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>
#include <QtMath>

#include <cmath>

namespace qm {

namespace {

constexpr qreal iconGrid = 24.0;
constexpr qreal iconStroke = 2.0;

void circleDot(QPainter& p, QPointF c, qreal r)
{
    p.save();
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, r, r);
    p.restore();
}

void drawEye(QPainter& p)
{
    QPainterPath eye;
    eye.moveTo(2, 12);
    eye.cubicTo(5, 6.5, 8.5, 5, 12, 5);
    eye.cubicTo(15.5, 5, 19, 6.5, 22, 12);
    eye.cubicTo(19, 17.5, 15.5, 19, 12, 19);
    eye.cubicTo(8.5, 19, 5, 17.5, 2, 12);
    p.drawPath(eye);
    p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
}

// The whole cloud of the save states.
QPainterPath cloudOutline()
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

// A calendar page: its binding rings and the rule under the month.
void drawCalendar(QPainter& p)
{
    p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
    p.drawLine(QPointF(4, 10), QPointF(20, 10));
    p.drawLine(QPointF(8.5, 3.5), QPointF(8.5, 7.5));
    p.drawLine(QPointF(15.5, 3.5), QPointF(15.5, 7.5));
}

// An arc of the circle at `c` from `startDeg` turning `spanDeg` anticlockwise (degrees as QPainter
// takes them), with an arrow head at its end.
void turningArrow(QPainter& p, QPointF c, qreal r, qreal startDeg, qreal spanDeg)
{
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int(startDeg * 16), int(spanDeg * 16));
    const qreal end = qDegreesToRadians(startDeg + spanDeg);
    const QPointF tip(c.x() + r * std::cos(end), c.y() - r * std::sin(end));
    // The way the arc runs at its end, and the head's two strokes back from the tip.
    const QPointF ahead(-std::sin(end), -std::cos(end));
    constexpr qreal head = 3.2, spread = 0.7; // length and half-angle (radians)
    for (qreal side : {-spread, spread}) {
        const qreal cs = std::cos(side), sn = std::sin(side);
        const QPointF back(-(ahead.x() * cs - ahead.y() * sn), -(ahead.x() * sn + ahead.y() * cs));
        p.drawLine(tip, tip + back * head);
    }
}

void drawIconPath(QPainter& p, QMIconKind kind)
{
    switch (kind) {
    case QMIconKind::none:
        return;
    case QMIconKind::errorOutline:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 13));
        circleDot(p, QPointF(12, 16.4), 1.25);
        return;
    case QMIconKind::info:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        circleDot(p, QPointF(12, 7.6), 1.25);
        return;
    case QMIconKind::checkCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({QPointF(8, 12.2), QPointF(10.8, 15), QPointF(16.2, 9.4)}));
        return;
    case QMIconKind::warning: {
        p.drawPolygon(QPolygonF({QPointF(12, 3.5), QPointF(21.5, 20), QPointF(2.5, 20)}));
        p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        circleDot(p, QPointF(12, 17), 1.15);
        return;
    }
    case QMIconKind::inbox: {
        p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(6, 5), QPointF(18, 5), QPointF(21, 13),
                                 QPointF(21, 19), QPointF(3, 19)}));
        p.drawPolyline(QPolygonF({QPointF(3, 13), QPointF(8, 13), QPointF(9.5, 15.5), QPointF(14.5, 15.5),
                                  QPointF(16, 13), QPointF(21, 13)}));
        return;
    }
    case QMIconKind::visibility:
        drawEye(p);
        return;
    case QMIconKind::visibilityOff:
        drawEye(p);
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        return;
    case QMIconKind::verified: {
        // A rosette: a circle with eight soft bumps, and a tick.
        QPainterPath r;
        const int bumps = 8;
        for (int i = 0; i <= bumps * 4; ++i) {
            const double a = i * (2 * M_PI / (bumps * 4));
            const double rad = 8.6 + 1.2 * std::cos(a * bumps);
            const QPointF pt(12 + rad * std::cos(a), 12 + rad * std::sin(a));
            if (i == 0)
                r.moveTo(pt);
            else
                r.lineTo(pt);
        }
        r.closeSubpath();
        p.drawPath(r);
        p.drawPolyline(QPolygonF({QPointF(8.3, 12.2), QPointF(10.9, 14.8), QPointF(15.9, 9.6)}));
        return;
    }
    case QMIconKind::block:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(5.8, 18.2), QPointF(18.2, 5.8));
        return;
    case QMIconKind::flag: {
        p.drawLine(QPointF(5, 21), QPointF(5, 3.5));
        QPainterPath f;
        f.moveTo(5, 4);
        f.lineTo(19, 4);
        f.lineTo(16, 8.5);
        f.lineTo(19, 13);
        f.lineTo(5, 13);
        p.drawPath(f);
        return;
    }
    case QMIconKind::link:
        p.save();
        p.translate(12, 12);
        p.rotate(-45);
        p.translate(-12, -12);
        p.drawRoundedRect(QRectF(2, 8.5, 11.5, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(10.5, 8.5, 11.5, 7), 3.5, 3.5);
        p.restore();
        return;
    case QMIconKind::book: {
        QPainterPath b;
        b.moveTo(12, 6.5);
        b.cubicTo(9.5, 5, 6, 4.5, 3, 5);
        b.lineTo(3, 18.5);
        b.cubicTo(6, 18, 9.5, 18.5, 12, 20);
        b.cubicTo(14.5, 18.5, 18, 18, 21, 18.5);
        b.lineTo(21, 5);
        b.cubicTo(18, 4.5, 14.5, 5, 12, 6.5);
        b.lineTo(12, 20);
        p.drawPath(b);
        return;
    }
    case QMIconKind::expandMore:
        p.drawPolyline(QPolygonF({QPointF(6.5, 9.5), QPointF(12, 15), QPointF(17.5, 9.5)}));
        return;
    case QMIconKind::expandLess:
        p.drawPolyline(QPolygonF({QPointF(6.5, 14.5), QPointF(12, 9), QPointF(17.5, 14.5)}));
        return;
    case QMIconKind::arrowBack:
        p.drawLine(QPointF(20, 12), QPointF(4.5, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 5.5), QPointF(4.5, 12), QPointF(11, 18.5)}));
        return;
    case QMIconKind::close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        return;
    case QMIconKind::search:
        p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
        p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
        return;
    case QMIconKind::lock:
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
        p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
        p.drawLine(QPointF(8, 10), QPointF(8, 10.5));
        p.drawLine(QPointF(16, 10), QPointF(16, 10.5));
        circleDot(p, QPointF(12, 15.5), 1.3);
        return;
    case QMIconKind::refresh: {
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 290 * 16);
        p.drawPolyline(QPolygonF({QPointF(15.6, 2.8), QPointF(16.2, 6.6), QPointF(12.4, 7.4)}));
        return;
    }
    case QMIconKind::person:
        p.drawEllipse(QPointF(12, 8), 4, 4);
        p.drawArc(QRectF(4.5, 14, 15, 12), 0, 180 * 16);
        return;
    case QMIconKind::home: {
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
    case QMIconKind::groups:
        p.drawEllipse(QPointF(12, 8.2), 3.2, 3.2);
        p.drawArc(QRectF(6.5, 13.5, 11, 9), 0, 180 * 16);
        p.drawLine(QPointF(6.5, 18), QPointF(17.5, 18));
        p.drawEllipse(QPointF(5.2, 10), 2.2, 2.2);
        p.drawArc(QRectF(1.2, 14.2, 6.5, 7), 90 * 16, 90 * 16);
        p.drawEllipse(QPointF(18.8, 10), 2.2, 2.2);
        p.drawArc(QRectF(16.3, 14.2, 6.5, 7), 0, 90 * 16);
        return;
    case QMIconKind::insights:
        p.drawPolyline(QPolygonF({QPointF(3.5, 18), QPointF(9, 12), QPointF(13, 15.5), QPointF(20.5, 7)}));
        circleDot(p, QPointF(3.5, 18), 1.7);
        circleDot(p, QPointF(9, 12), 1.7);
        circleDot(p, QPointF(13, 15.5), 1.7);
        circleDot(p, QPointF(20.5, 7), 1.7);
        // The small sparkle of the "insights" glyph.
        p.drawLine(QPointF(15.5, 4), QPointF(15.5, 7));
        p.drawLine(QPointF(14, 5.5), QPointF(17, 5.5));
        return;
    case QMIconKind::tune:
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
    case QMIconKind::notifications: {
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
    case QMIconKind::moreVert:
        circleDot(p, QPointF(12, 5.5), 1.9);
        circleDot(p, QPointF(12, 12), 1.9);
        circleDot(p, QPointF(12, 18.5), 1.9);
        return;
    case QMIconKind::manageAccounts:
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
    case QMIconKind::logout:
        p.drawPolyline(QPolygonF({QPointF(10, 4), QPointF(4.5, 4), QPointF(4.5, 20), QPointF(10, 20)}));
        p.drawLine(QPointF(9.5, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({QPointF(16, 8), QPointF(20, 12), QPointF(16, 16)}));
        return;
    case QMIconKind::cloudOff: {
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
    case QMIconKind::cloudSync: {
        p.drawPath(cloudOutline());
        p.drawArc(QRectF(9, 9.5, 6, 6), 30 * 16, 240 * 16);
        p.drawPolyline(QPolygonF({QPointF(14.6, 9.6), QPointF(14.8, 11.6), QPointF(12.8, 11.9)}));
        return;
    }
    case QMIconKind::cloudDone:
        p.drawPath(cloudOutline());
        p.drawPolyline(QPolygonF({QPointF(8.8, 12.6), QPointF(11, 14.8), QPointF(15.4, 10.4)}));
        return;
    case QMIconKind::timer:
        p.drawEllipse(QPointF(12, 13.5), 7.5, 7.5);
        p.drawLine(QPointF(12, 13.5), QPointF(12, 9));
        p.drawLine(QPointF(9.5, 2.5), QPointF(14.5, 2.5));
        p.drawLine(QPointF(18, 6.5), QPointF(19.5, 5));
        return;
    case QMIconKind::infinity: {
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
    case QMIconKind::layoutScrolling:
        for (qreal y : {4.0, 10.0, 16.0})
            p.drawRoundedRect(QRectF(4, y, 16, 4), 1, 1);
        return;
    case QMIconKind::layoutOneAtATime:
        p.drawRoundedRect(QRectF(6.5, 4, 11, 16), 1.5, 1.5);
        p.drawLine(QPointF(3, 7), QPointF(3, 17));
        p.drawLine(QPointF(21, 7), QPointF(21, 17));
        return;
    case QMIconKind::crossCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(8.8, 8.8), QPointF(15.2, 15.2));
        p.drawLine(QPointF(15.2, 8.8), QPointF(8.8, 15.2));
        return;
    case QMIconKind::hourglass: {
        p.drawLine(QPointF(6, 3), QPointF(18, 3));
        p.drawLine(QPointF(6, 21), QPointF(18, 21));
        QPainterPath glass;
        glass.moveTo(7, 3);
        glass.cubicTo(7, 9, 12, 10, 12, 12);
        glass.cubicTo(12, 14, 7, 15, 7, 21);
        glass.moveTo(17, 3);
        glass.cubicTo(17, 9, 12, 10, 12, 12);
        glass.cubicTo(12, 14, 17, 15, 17, 21);
        p.drawPath(glass);
        return;
    }
    case QMIconKind::helpCircle: {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath mark;
        mark.moveTo(9.2, 9.5);
        mark.cubicTo(9.2, 6.5, 14.8, 6.5, 14.8, 9.5);
        mark.cubicTo(14.8, 11.5, 12, 11.8, 12, 14);
        p.drawPath(mark);
        circleDot(p, QPointF(12, 17.3), 1.2);
        return;
    }
    case QMIconKind::radioEmpty:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        return;
    case QMIconKind::radioFilled:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        circleDot(p, QPointF(12, 12), 4.5);
        return;
    case QMIconKind::share:
        p.drawEllipse(QPointF(18, 5.5), 2.5, 2.5);
        p.drawEllipse(QPointF(6, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(18, 18.5), 2.5, 2.5);
        p.drawLine(QPointF(8.2, 10.8), QPointF(15.8, 6.7));
        p.drawLine(QPointF(8.2, 13.2), QPointF(15.8, 17.3));
        return;
    case QMIconKind::bolt: {
        p.drawPolygon(QPolygonF({QPointF(13.5, 2), QPointF(5, 13.5), QPointF(11.5, 13.5), QPointF(10.5, 22),
                                 QPointF(19, 10.5), QPointF(12.5, 10.5)}));
        return;
    }
    case QMIconKind::hierarchy:
        p.drawRoundedRect(QRectF(9, 2.5, 6, 5), 1, 1);
        p.drawRoundedRect(QRectF(2.5, 16.5, 6, 5), 1, 1);
        p.drawRoundedRect(QRectF(15.5, 16.5, 6, 5), 1, 1);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 12));
        p.drawLine(QPointF(5.5, 12), QPointF(18.5, 12));
        p.drawLine(QPointF(5.5, 12), QPointF(5.5, 16.5));
        p.drawLine(QPointF(18.5, 12), QPointF(18.5, 16.5));
        return;
    case QMIconKind::forum: {
        // Two speech bubbles, the front one overlapping the back one.
        QPainterPath back;
        back.addRoundedRect(QRectF(2.5, 3, 13, 9.5), 2.5, 2.5);
        p.drawPath(back);
        p.drawLine(QPointF(5.5, 12.5), QPointF(5, 15.5));
        QPainterPath front;
        front.moveTo(18.5, 8);
        front.lineTo(19.5, 8);
        front.quadTo(21.5, 8, 21.5, 10);
        front.lineTo(21.5, 15);
        front.quadTo(21.5, 17, 19.5, 17);
        front.lineTo(19, 17);
        front.lineTo(19.5, 20.5);
        front.lineTo(15.5, 17);
        front.lineTo(11, 17);
        front.quadTo(9, 17, 9, 15);
        p.drawPath(front);
        return;
    }
    case QMIconKind::school: {
        // A mortarboard over a gown's collar, with its tassel.
        p.drawPolygon(QPolygonF({QPointF(12, 4), QPointF(22.5, 9.5), QPointF(12, 15), QPointF(1.5, 9.5)}));
        QPainterPath gown;
        gown.moveTo(6, 12);
        gown.lineTo(6, 16.5);
        gown.quadTo(12, 20.5, 18, 16.5);
        gown.lineTo(18, 12);
        p.drawPath(gown);
        p.drawLine(QPointF(22.5, 9.5), QPointF(22.5, 15));
        return;
    }
    case QMIconKind::group:
        p.drawEllipse(QPointF(9, 8), 3.2, 3.2);
        p.drawArc(QRectF(3, 13.5, 12, 12), 0, 180 * 16);
        p.drawEllipse(QPointF(17, 9), 2.6, 2.6);
        p.drawArc(QRectF(14, 14.5, 8.5, 9), 0, 180 * 16);
        return;
    case QMIconKind::flagFilled: {
        p.drawLine(QPointF(5, 21), QPointF(5, 3.5));
        QPainterPath f;
        f.moveTo(5, 4);
        f.lineTo(19, 4);
        f.lineTo(16, 8.5);
        f.lineTo(19, 13);
        f.lineTo(5, 13);
        f.closeSubpath();
        p.save();
        p.setBrush(p.pen().color());
        p.drawPath(f);
        p.restore();
        return;
    }
    case QMIconKind::lockClock:
        // A padlock with a clock beside it: held until a time.
        p.drawRoundedRect(QRectF(3, 10, 12, 10), 2, 2);
        p.drawArc(QRectF(5.5, 4, 7, 9), 0, 180 * 16);
        p.drawLine(QPointF(5.5, 8.5), QPointF(5.5, 10));
        p.drawLine(QPointF(12.5, 8.5), QPointF(12.5, 10));
        p.drawEllipse(QPointF(17.5, 16.5), 4.5, 4.5);
        p.drawLine(QPointF(17.5, 14.3), QPointF(17.5, 16.6));
        p.drawLine(QPointF(17.5, 16.6), QPointF(19, 17.6));
        return;
    case QMIconKind::gavel:
        // A hammer head tilted 45 degrees, its handle, and the block it strikes.
        p.save();
        p.translate(10, 9);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-5, -2.5, 10, 5), 1, 1);
        p.restore();
        p.drawLine(QPointF(11.5, 10.5), QPointF(19, 18));
        p.drawLine(QPointF(3, 20), QPointF(12, 20));
        return;
    case QMIconKind::add:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        return;
    case QMIconKind::filter:
    case QMIconKind::filterOff: {
        p.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(20, 5), QPointF(14, 12), QPointF(14, 19),
                                 QPointF(10, 17), QPointF(10, 12)}));
        if (kind == QMIconKind::filterOff) p.drawLine(QPointF(3, 3), QPointF(21, 21));
        return;
    }
    case QMIconKind::quiz: {
        // A sheet with a question mark.
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
        QPainterPath mark;
        mark.moveTo(9.5, 9);
        mark.cubicTo(9.5, 6.2, 14.5, 6.2, 14.5, 9);
        mark.cubicTo(14.5, 11, 12, 11, 12, 13.5);
        p.drawPath(mark);
        circleDot(p, QPointF(12, 17), 1.1);
        return;
    }
    case QMIconKind::folder: {
        p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(3, 18), QPointF(21, 18), QPointF(21, 8),
                                 QPointF(12, 8), QPointF(10, 5.5), QPointF(3, 5.5)}));
        return;
    }
    case QMIconKind::mosaic:
        p.drawRoundedRect(QRectF(4, 4, 7, 7), 1, 1);
        p.drawRoundedRect(QRectF(13, 4, 7, 7), 1, 1);
        p.drawRoundedRect(QRectF(4, 13, 7, 7), 1, 1);
        p.drawRoundedRect(QRectF(13, 13, 7, 7), 1, 1);
        return;
    case QMIconKind::chevronRight:
        p.drawPolyline(QPolygonF({QPointF(9.5, 6.5), QPointF(15, 12), QPointF(9.5, 17.5)}));
        return;
    case QMIconKind::sliders:
        // Three rails, each with its knob at a different place.
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawLine(QPointF(4, 17), QPointF(20, 17));
        circleDot(p, QPointF(15, 7), 2.2);
        circleDot(p, QPointF(8, 12), 2.2);
        circleDot(p, QPointF(13, 17), 2.2);
        return;
    case QMIconKind::clock:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
        return;
    case QMIconKind::article:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
        p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        p.drawLine(QPointF(8.5, 16), QPointF(12.5, 16));
        return;
    case QMIconKind::edit:
        p.drawPolygon(QPolygonF(
            {QPointF(4, 20), QPointF(4.8, 16), QPointF(15.5, 5.3), QPointF(18.7, 8.5), QPointF(8, 19.2)}));
        p.drawLine(QPointF(13.3, 7.5), QPointF(16.5, 10.7));
        return;
    case QMIconKind::check:
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(9.5, 17), QPointF(19, 7.5)}));
        return;
    case QMIconKind::checkCircleFilled: {
        // A disc in the icon's colour with the check cut out in white.
        circleDot(p, QPointF(12, 12), 10);
        p.save();
        QPen check = p.pen();
        check.setColor(Qt::white);
        p.setPen(check);
        p.drawPolyline(QPolygonF({QPointF(7.8, 12.2), QPointF(10.8, 15.2), QPointF(16.4, 9.4)}));
        p.restore();
        return;
    }
    case QMIconKind::minusCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
        return;
    case QMIconKind::flame: {
        QPainterPath outer;
        outer.moveTo(12, 2.5);
        outer.cubicTo(13, 6.5, 18.5, 9, 18.5, 14.5);
        outer.cubicTo(18.5, 18.5, 15.5, 21.5, 12, 21.5);
        outer.cubicTo(8.5, 21.5, 5.5, 18.5, 5.5, 14.5);
        outer.cubicTo(5.5, 11.5, 7.5, 9.5, 8.5, 8);
        outer.cubicTo(9, 10, 10, 11, 11, 11.5);
        outer.cubicTo(10.5, 8, 11, 5, 12, 2.5);
        p.drawPath(outer);
        QPainterPath inner;
        inner.moveTo(12, 13);
        inner.cubicTo(13.5, 14.5, 14.8, 15.8, 14.8, 17.6);
        inner.cubicTo(14.8, 19.2, 13.5, 20.2, 12, 20.2);
        inner.cubicTo(10.5, 20.2, 9.2, 19.2, 9.2, 17.6);
        inner.cubicTo(9.2, 15.8, 10.8, 14.8, 12, 13);
        p.drawPath(inner);
        return;
    }
    case QMIconKind::taskDone:
        // A clipboard with a check on it.
        p.drawRoundedRect(QRectF(5, 4.5, 14, 17), 2, 2);
        p.drawRoundedRect(QRectF(9, 2.5, 6, 4), 1, 1);
        p.drawPolyline(QPolygonF({QPointF(8.5, 13.5), QPointF(11, 16), QPointF(15.8, 11)}));
        return;
    case QMIconKind::replay:
        // A circle turning back on itself, with its arrow head at the top left.
        p.drawArc(QRectF(4.5, 5.5, 15, 15), 150 * 16, -300 * 16);
        p.drawPolyline(QPolygonF({QPointF(4, 5.5), QPointF(5.6, 9.6), QPointF(9.6, 8.6)}));
        return;
    case QMIconKind::editNote:
        // Lines of writing and a pencil at their foot.
        p.drawLine(QPointF(4, 7), QPointF(14, 7));
        p.drawLine(QPointF(4, 11), QPointF(14, 11));
        p.drawLine(QPointF(4, 15), QPointF(9, 15));
        p.drawPolygon(QPolygonF(
            {QPointF(12, 20), QPointF(12, 17.5), QPointF(18.5, 11), QPointF(21, 13.5), QPointF(14.5, 20)}));
        return;
    case QMIconKind::desktop:
        p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
        p.drawLine(QPointF(12, 16), QPointF(12, 20));
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
        return;
    case QMIconKind::desktopOff: {
        // The screen with a gap where the slash crosses it.
        QPainterPath screen;
        screen.moveTo(7, 4);
        screen.lineTo(19.5, 4);
        screen.quadTo(21, 4, 21, 5.5);
        screen.lineTo(21, 14.5);
        screen.quadTo(21, 16, 19.5, 16);
        screen.lineTo(19, 16);
        screen.moveTo(15, 16);
        screen.lineTo(4.5, 16);
        screen.quadTo(3, 16, 3, 14.5);
        screen.lineTo(3, 5.5);
        p.drawPath(screen);
        p.drawLine(QPointF(12, 16), QPointF(12, 20));
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
        p.drawLine(QPointF(3, 2.5), QPointF(21.5, 21));
        return;
    }
    case QMIconKind::chevronLeft:
        p.drawPolyline(QPolygonF({QPointF(15, 5), QPointF(8, 12), QPointF(15, 19)}));
        return;
    case QMIconKind::copy:
        p.drawRoundedRect(QRectF(8, 8, 12, 13), 1.5, 1.5);
        p.drawPolyline(
            QPolygonF({QPointF(5, 16), QPointF(4, 16), QPointF(4, 3), QPointF(15, 3), QPointF(15, 5)}));
        return;
    case QMIconKind::presenter:
        // A board on a stand with a rising line on it.
        p.drawLine(QPointF(2.5, 4), QPointF(21.5, 4));
        p.drawRect(QRectF(4, 4, 16, 11));
        p.drawLine(QPointF(12, 15), QPointF(12, 17.5));
        p.drawLine(QPointF(12, 17.5), QPointF(8, 21));
        p.drawLine(QPointF(12, 17.5), QPointF(16, 21));
        p.drawPolyline(QPolygonF({QPointF(8, 11.5), QPointF(11, 8.5), QPointF(13, 10.5), QPointF(16, 7.5)}));
        return;
    case QMIconKind::boltFilled: {
        QPainterPath bolt;
        bolt.moveTo(13.5, 2);
        bolt.lineTo(4.5, 13.5);
        bolt.lineTo(11, 13.5);
        bolt.lineTo(9.5, 22);
        bolt.lineTo(19.5, 9.5);
        bolt.lineTo(12.8, 9.5);
        bolt.closeSubpath();
        p.fillPath(bolt, p.pen().color());
        return;
    }
    case QMIconKind::campaign: {
        // A megaphone pointing right, with its handle and two sound lines.
        p.drawPolygon(QPolygonF({QPointF(3, 9.5), QPointF(7, 9.5), QPointF(14, 5), QPointF(14, 19),
                                 QPointF(7, 14.5), QPointF(3, 14.5)}));
        p.drawLine(QPointF(7, 14.5), QPointF(8.5, 19.5));
        p.drawLine(QPointF(17.5, 12), QPointF(21, 12));
        p.drawLine(QPointF(17, 8), QPointF(20, 6));
        p.drawLine(QPointF(17, 16), QPointF(20, 18));
        return;
    }
    case QMIconKind::shield: {
        QPainterPath shield;
        shield.moveTo(12, 2.5);
        shield.lineTo(19.5, 5.5);
        shield.lineTo(19.5, 11);
        shield.cubicTo(19.5, 15.8, 16.3, 19.6, 12, 21.5);
        shield.cubicTo(7.7, 19.6, 4.5, 15.8, 4.5, 11);
        shield.lineTo(4.5, 5.5);
        shield.closeSubpath();
        p.drawPath(shield);
        return;
    }
    case QMIconKind::send: {
        // A paper plane pointing right.
        p.drawPolygon(QPolygonF({QPointF(3, 4), QPointF(21, 12), QPointF(3, 20), QPointF(5.5, 12)}));
        p.drawLine(QPointF(5.5, 12), QPointF(12, 12));
        return;
    }
    case QMIconKind::mail: {
        p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(3.5, 6.5), QPointF(12, 13), QPointF(20.5, 6.5)}));
        return;
    }
    case QMIconKind::linkOff:
        // The two links pulled apart, crossed by a slash.
        p.save();
        p.translate(12, 12);
        p.rotate(-45);
        p.translate(-12, -12);
        p.drawRoundedRect(QRectF(1, 8.5, 10, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(13, 8.5, 10, 7), 3.5, 3.5);
        p.restore();
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        return;
    case QMIconKind::lightbulb:
        // A bulb over its screw cap.
        p.drawArc(QRectF(6, 3, 12, 12), -30 * 16, 240 * 16);
        p.drawLine(QPointF(7.6, 12), QPointF(9.5, 16));
        p.drawLine(QPointF(16.4, 12), QPointF(14.5, 16));
        p.drawLine(QPointF(9.5, 16), QPointF(14.5, 16));
        p.drawLine(QPointF(9.5, 18.5), QPointF(14.5, 18.5));
        p.drawLine(QPointF(10.5, 21), QPointF(13.5, 21));
        return;
    case QMIconKind::calendar:
        drawCalendar(p);
        return;
    case QMIconKind::note:
        // A page with its corner turned and three lines of text.
        p.drawPolyline(QPolygonF({QPointF(14, 3.5), QPointF(6, 3.5), QPointF(6, 20.5), QPointF(18, 20.5),
                                  QPointF(18, 7.5), QPointF(14, 3.5), QPointF(14, 7.5), QPointF(18, 7.5)}));
        p.drawLine(QPointF(9, 11.5), QPointF(15, 11.5));
        p.drawLine(QPointF(9, 14.5), QPointF(15, 14.5));
        p.drawLine(QPointF(9, 17.5), QPointF(13, 17.5));
        return;
    case QMIconKind::file:
        // The note's page without its lines.
        p.drawPolyline(QPolygonF({QPointF(14, 3.5), QPointF(6, 3.5), QPointF(6, 20.5), QPointF(18, 20.5),
                                  QPointF(18, 7.5), QPointF(14, 3.5), QPointF(14, 7.5), QPointF(18, 7.5)}));
        return;
    case QMIconKind::play:
        p.drawPolygon(QPolygonF({QPointF(8, 5), QPointF(19, 12), QPointF(8, 19)}));
        return;
    case QMIconKind::trophy: {
        // A cup with two handles on a stem and a foot.
        QPainterPath cup;
        cup.moveTo(7, 4);
        cup.lineTo(17, 4);
        cup.lineTo(17, 8);
        cup.cubicTo(17, 11.5, 14.8, 14, 12, 14);
        cup.cubicTo(9.2, 14, 7, 11.5, 7, 8);
        cup.closeSubpath();
        p.drawPath(cup);
        QPainterPath handles;
        handles.moveTo(7, 6);
        handles.cubicTo(3.5, 6, 3.5, 11, 7.6, 11);
        handles.moveTo(17, 6);
        handles.cubicTo(20.5, 6, 20.5, 11, 16.4, 11);
        p.drawPath(handles);
        p.drawLine(QPointF(12, 14), QPointF(12, 18));
        p.drawLine(QPointF(8.5, 20), QPointF(15.5, 20));
        p.drawLine(QPointF(9.5, 18), QPointF(14.5, 18));
        return;
    }
    case QMIconKind::history:
        // A clock inside an arrow turning back.
        p.drawArc(QRectF(3, 3, 18, 18), 210 * 16, -300 * 16);
        p.drawPolyline(QPolygonF({QPointF(1.8, 13.4), QPointF(4.2, 16.5), QPointF(7.4, 14.8)}));
        p.drawPolyline(QPolygonF({QPointF(12, 7.5), QPointF(12, 12), QPointF(15, 14)}));
        return;
    case QMIconKind::sparkle: {
        // A four-pointed star and a small one beside it.
        QPainterPath star;
        star.moveTo(10, 4);
        star.quadTo(11, 11, 18, 12);
        star.quadTo(11, 13, 10, 20);
        star.quadTo(9, 13, 2, 12);
        star.quadTo(9, 11, 10, 4);
        p.drawPath(star);
        p.drawLine(QPointF(19, 2.5), QPointF(19, 7.5));
        p.drawLine(QPointF(16.5, 5), QPointF(21.5, 5));
        return;
    }
    case QMIconKind::listAdd:
        p.drawLine(QPointF(4, 6), QPointF(16, 6));
        p.drawLine(QPointF(4, 11), QPointF(16, 11));
        p.drawLine(QPointF(4, 16), QPointF(11, 16));
        p.drawLine(QPointF(17.5, 13), QPointF(17.5, 20));
        p.drawLine(QPointF(14, 16.5), QPointF(21, 16.5));
        return;
    case QMIconKind::checklist:
        p.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(5.5, 9), QPointF(9, 5.5)}));
        p.drawLine(QPointF(12, 7.5), QPointF(20.5, 7.5));
        p.drawPolyline(QPolygonF({QPointF(3.5, 15.5), QPointF(5.5, 17.5), QPointF(9, 14)}));
        p.drawLine(QPointF(12, 16), QPointF(20.5, 16));
        return;
    case QMIconKind::deleteOutline:
        // A bin: the lid with its handle, the tapering body and two slats.
        p.drawLine(QPointF(4.5, 6.5), QPointF(19.5, 6.5));
        p.drawPolyline(QPolygonF({QPointF(9.5, 6.5), QPointF(9.5, 4), QPointF(14.5, 4), QPointF(14.5, 6.5)}));
        p.drawPolyline(QPolygonF({QPointF(6.5, 6.5), QPointF(7.5, 20), QPointF(16.5, 20), QPointF(17.5, 6.5)}));
        p.drawLine(QPointF(10.5, 10), QPointF(10.5, 16.5));
        p.drawLine(QPointF(13.5, 10), QPointF(13.5, 16.5));
        return;
    case QMIconKind::systemUpdate:
        // A phone with an arrow pointing down into it.
        p.drawRoundedRect(QRectF(6, 2.5, 12, 19), 2, 2);
        p.drawLine(QPointF(12, 7), QPointF(12, 14.5));
        p.drawPolyline(QPolygonF({QPointF(9, 11.8), QPointF(12, 14.8), QPointF(15, 11.8)}));
        p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        return;
    case QMIconKind::construction: {
        // A spanner and a hammer crossed.
        p.drawLine(QPointF(5, 19), QPointF(14.5, 9.5));
        QPainterPath jaw;
        jaw.moveTo(14.5, 9.5);
        jaw.arcTo(QRectF(13, 3, 8, 8), 225, -270);
        p.drawPath(jaw);
        p.drawLine(QPointF(9, 8), QPointF(19, 18));
        p.drawPolygon(QPolygonF({QPointF(4, 7), QPointF(7, 4), QPointF(10.5, 7.5), QPointF(7.5, 10.5)}));
        return;
    }
    case QMIconKind::premiumBadge: {
        // A medal: a ribbon under a round badge with a star.
        p.drawEllipse(QPointF(12, 9), 6, 6);
        p.drawPolyline(QPolygonF({QPointF(8.5, 13.8), QPointF(7.5, 21.5), QPointF(12, 19.5), QPointF(16.5, 21.5),
                                  QPointF(15.5, 13.8)}));
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double r = i % 2 == 0 ? 3.2 : 1.4;
            const QPointF pt(12 + r * std::cos(a), 9 + r * std::sin(a));
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        p.fillPath(star, p.pen().color());
        return;
    }
    case QMIconKind::badge:
        // A name badge: a card with its clip, a head and a line of text.
        p.drawRoundedRect(QRectF(3, 7, 18, 13.5), 2, 2);
        p.drawRoundedRect(QRectF(9.5, 3.5, 5, 5), 1, 1);
        p.drawEllipse(QPointF(8.5, 13), 2, 2);
        p.drawLine(QPointF(5.5, 17.5), QPointF(11.5, 17.5));
        p.drawLine(QPointF(14, 12.5), QPointF(18, 12.5));
        p.drawLine(QPointF(14, 16), QPointF(18, 16));
        return;
    case QMIconKind::rule:
        // Ticked and crossed lines: a check with its rule, and a cross with its rule.
        p.drawPolyline(QPolygonF({QPointF(3, 7.5), QPointF(5.5, 10), QPointF(10, 5)}));
        p.drawLine(QPointF(13, 7.5), QPointF(21, 7.5));
        p.drawLine(QPointF(4, 14), QPointF(9, 19));
        p.drawLine(QPointF(9, 14), QPointF(4, 19));
        p.drawLine(QPointF(13, 16.5), QPointF(21, 16.5));
        return;
    case QMIconKind::localLibrary:
        // An open book under a reader's head.
        p.drawEllipse(QPointF(12, 5.5), 2.8, 2.8);
        p.drawPolyline(QPolygonF({QPointF(12, 21), QPointF(3, 17), QPointF(3, 10), QPointF(12, 13.5)}));
        p.drawPolyline(QPolygonF({QPointF(12, 21), QPointF(21, 17), QPointF(21, 10), QPointF(12, 13.5)}));
        p.drawLine(QPointF(12, 13.5), QPointF(12, 21));
        return;
    case QMIconKind::circleOutline:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        return;
    case QMIconKind::personAdd:
        // A person and a plus beside them.
        p.drawEllipse(QPointF(9.5, 8), 3.5, 3.5);
        p.drawArc(QRectF(3, 14.5, 13, 12), 0, 180 * 16);
        p.drawLine(QPointF(19, 7), QPointF(19, 13));
        p.drawLine(QPointF(16, 10), QPointF(22, 10));
        return;
    case QMIconKind::playlistAdd:
        p.drawLine(QPointF(3, 6), QPointF(15, 6));
        p.drawLine(QPointF(3, 11), QPointF(15, 11));
        p.drawLine(QPointF(3, 16), QPointF(11, 16));
        p.drawLine(QPointF(18, 12), QPointF(18, 20));
        p.drawLine(QPointF(14, 16), QPointF(22, 16));
        return;
    case QMIconKind::deleteSweep:
        // A bin with lines swept out to its right.
        p.drawLine(QPointF(2.5, 7), QPointF(13.5, 7));
        p.drawPolyline(QPolygonF({QPointF(6, 7), QPointF(6, 4.5), QPointF(10, 4.5), QPointF(10, 7)}));
        p.drawPolyline(QPolygonF({QPointF(4, 7), QPointF(5, 19.5), QPointF(11, 19.5), QPointF(12, 7)}));
        p.drawLine(QPointF(15.5, 9), QPointF(21.5, 9));
        p.drawLine(QPointF(15.5, 13), QPointF(20, 13));
        p.drawLine(QPointF(15.5, 17), QPointF(18.5, 17));
        return;
    case QMIconKind::autoAwesome: {
        // A large four-pointed star and two small ones.
        QPainterPath star;
        star.moveTo(10, 6);
        star.quadTo(10.8, 12.2, 17, 13);
        star.quadTo(10.8, 13.8, 10, 20);
        star.quadTo(9.2, 13.8, 3, 13);
        star.quadTo(9.2, 12.2, 10, 6);
        p.drawPath(star);
        p.drawLine(QPointF(18, 2.5), QPointF(18, 7.5));
        p.drawLine(QPointF(15.5, 5), QPointF(20.5, 5));
        p.drawLine(QPointF(19, 16.5), QPointF(19, 21.5));
        p.drawLine(QPointF(16.5, 19), QPointF(21.5, 19));
        return;
    }
    case QMIconKind::libraryAdd:
        // Stacked pages with a plus on the front one.
        p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(3, 21), QPointF(17, 21)}));
        p.drawRoundedRect(QRectF(7, 3, 14, 14), 1.5, 1.5);
        p.drawLine(QPointF(14, 6.5), QPointF(14, 13.5));
        p.drawLine(QPointF(10.5, 10), QPointF(17.5, 10));
        return;
    case QMIconKind::factCheck:
        // A sheet with two lines of text and a tick.
        p.drawRoundedRect(QRectF(2.5, 4, 19, 16), 2, 2);
        p.drawLine(QPointF(6, 9), QPointF(11, 9));
        p.drawLine(QPointF(6, 13), QPointF(11, 13));
        p.drawLine(QPointF(6, 17), QPointF(11, 17));
        p.drawPolyline(QPolygonF({QPointF(13.5, 12.5), QPointF(15.5, 14.5), QPointF(19, 10.5)}));
        return;
    case QMIconKind::assignment:
        // A clipboard with lines of writing.
        p.drawRoundedRect(QRectF(4.5, 4.5, 15, 17), 2, 2);
        p.drawRoundedRect(QRectF(9, 2.5, 6, 4), 1, 1);
        p.drawLine(QPointF(8, 11), QPointF(16, 11));
        p.drawLine(QPointF(8, 14.5), QPointF(16, 14.5));
        p.drawLine(QPointF(8, 18), QPointF(13, 18));
        return;
    case QMIconKind::checkBox: {
        // A filled box with a white tick, like the filled check circle.
        QPainterPath box;
        box.addRoundedRect(QRectF(3.5, 3.5, 17, 17), 2.5, 2.5);
        p.fillPath(box, p.pen().color());
        p.save();
        QPen tick = p.pen();
        tick.setColor(Qt::white);
        p.setPen(tick);
        p.drawPolyline(QPolygonF({QPointF(7.5, 12.2), QPointF(10.5, 15.2), QPointF(16.5, 9)}));
        p.restore();
        return;
    }
    case QMIconKind::checkBoxOutline:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 2.5, 2.5);
        return;
    case QMIconKind::arrowUpward: // the back arrow turned to point up
        p.drawLine(QPointF(12, 20), QPointF(12, 4.5));
        p.drawPolyline(QPolygonF({QPointF(5.5, 11), QPointF(12, 4.5), QPointF(18.5, 11)}));
        return;
    case QMIconKind::arrowDownward:
        p.drawLine(QPointF(12, 4), QPointF(12, 19.5));
        p.drawPolyline(QPolygonF({QPointF(5.5, 13), QPointF(12, 19.5), QPointF(18.5, 13)}));
        return;
    case QMIconKind::queryStats:
        // A rising line with a magnifier over its end.
        p.drawPolyline(QPolygonF({QPointF(3, 13), QPointF(7.5, 8), QPointF(11, 10.8), QPointF(17, 4.5)}));
        p.drawEllipse(QPointF(14.5, 15), 3.5, 3.5);
        p.drawLine(QPointF(17, 17.5), QPointF(20.5, 21));
        return;
    case QMIconKind::fingerprint:
        // The ridges of a fingertip: arcs nested over a centre line, each running on down one side.
        p.drawArc(QRectF(3, 2.5, 18, 18), 25 * 16, 130 * 16);
        p.drawArc(QRectF(6, 6.5, 12, 12), 0, 180 * 16);
        p.drawLine(QPointF(6, 12.5), QPointF(6, 16));
        p.drawLine(QPointF(18, 12.5), QPointF(18, 19));
        p.drawArc(QRectF(9, 9.5, 6, 6), 0, 180 * 16);
        p.drawLine(QPointF(9, 12.5), QPointF(9, 20.5));
        p.drawLine(QPointF(15, 12.5), QPointF(15, 16.5));
        p.drawLine(QPointF(12, 13), QPointF(12, 21.5));
        return;
    case QMIconKind::dialpad:
        // The keys of a telephone: three rows of three and the nought below.
        for (qreal y : {4.0, 9.5, 15.0})
            for (qreal x : {6.0, 12.0, 18.0})
                circleDot(p, QPointF(x, y), 1.7);
        circleDot(p, QPointF(12, 20.5), 1.7);
        return;
    case QMIconKind::photoLibrary:
        // Stacked pictures: the front one a landscape with the sun.
        p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(3, 21), QPointF(17, 21)}));
        p.drawRoundedRect(QRectF(7, 3, 14, 14), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(9.5, 14), QPointF(12.5, 10.5), QPointF(14.5, 12.5), QPointF(16, 11),
                                  QPointF(18.5, 14)}));
        circleDot(p, QPointF(17, 6.8), 1.2);
        return;
    case QMIconKind::imageNotSupported:
        // A picture of a landscape, struck through from corner to corner.
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(10, 12.5), QPointF(12.5, 15)}));
        circleDot(p, QPointF(16, 8), 1.4);
        p.drawLine(QPointF(2, 2), QPointF(22, 22));
        return;
    case QMIconKind::photoCamera:
        // A camera body with its hump on top and the lens in the middle.
        p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(8, 7), QPointF(9.5, 4.5), QPointF(14.5, 4.5), QPointF(16, 7)}));
        p.drawEllipse(QPointF(12, 13.5), 3.5, 3.5);
        return;
    case QMIconKind::storage:
        // Three drives stacked, each with its light.
        for (qreal y : {3.5, 9.75, 16.0}) {
            p.drawRoundedRect(QRectF(3, y, 18, 4.5), 1, 1);
            circleDot(p, QPointF(6.5, y + 2.25), 1);
        }
        return;
    case QMIconKind::archive:
        // A box with its lid on and the slot of a handle.
        p.drawRoundedRect(QRectF(3, 4, 18, 4.5), 1, 1);
        p.drawPolyline(
            QPolygonF({QPointF(4.5, 8.5), QPointF(4.5, 20), QPointF(19.5, 20), QPointF(19.5, 8.5)}));
        p.drawLine(QPointF(9.5, 12.5), QPointF(14.5, 12.5));
        return;
    case QMIconKind::speedometer:
        // A gauge: the dial's arc, its needle leaning right and the needle's hub.
        p.drawArc(QRectF(3, 5, 18, 18), -25 * 16, 230 * 16);
        p.drawLine(QPointF(12, 14), QPointF(16.5, 9));
        circleDot(p, QPointF(12, 14), 1.8);
        return;
    case QMIconKind::barChart:
        p.drawRoundedRect(QRectF(4, 11, 4, 9), 1, 1);
        p.drawRoundedRect(QRectF(10, 4, 4, 16), 1, 1);
        p.drawRoundedRect(QRectF(16, 14, 4, 6), 1, 1);
        return;
    case QMIconKind::signalBars:
        // Three bars rising from left to right.
        p.drawRoundedRect(QRectF(4, 15, 3.5, 5), 1, 1);
        p.drawRoundedRect(QRectF(10.25, 10, 3.5, 10), 1, 1);
        p.drawRoundedRect(QRectF(16.5, 4, 3.5, 16), 1, 1);
        return;
    case QMIconKind::download:
        // An arrow down into a tray.
        p.drawLine(QPointF(12, 4), QPointF(12, 14.5));
        p.drawPolyline(QPolygonF({QPointF(7.5, 10.5), QPointF(12, 15), QPointF(16.5, 10.5)}));
        p.drawPolyline(
            QPolygonF({QPointF(4.5, 15.5), QPointF(4.5, 20), QPointF(19.5, 20), QPointF(19.5, 15.5)}));
        return;
    case QMIconKind::upload:
        // An arrow up out of a tray.
        p.drawLine(QPointF(12, 15), QPointF(12, 4.5));
        p.drawPolyline(QPolygonF({QPointF(7.5, 8.5), QPointF(12, 4), QPointF(16.5, 8.5)}));
        p.drawPolyline(
            QPolygonF({QPointF(4.5, 15.5), QPointF(4.5, 20), QPointF(19.5, 20), QPointF(19.5, 15.5)}));
        return;
    case QMIconKind::trendingDown:
        p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(9.5, 13.5), QPointF(13.5, 9.5), QPointF(21, 17)}));
        p.drawPolyline(QPolygonF({QPointF(15, 17), QPointF(21, 17), QPointF(21, 11)}));
        return;
    case QMIconKind::backHand: {
        // A raised open hand seen from the back: four fingers, the thumb out to the left.
        QPainterPath hand;
        hand.moveTo(7.5, 12.5);
        hand.lineTo(7.5, 6.5);
        hand.quadTo(7.5, 5, 9, 5);
        hand.quadTo(10.5, 5, 10.5, 6.5);
        hand.lineTo(10.5, 4.5);
        hand.quadTo(10.5, 3, 12, 3);
        hand.quadTo(13.5, 3, 13.5, 4.5);
        hand.lineTo(13.5, 5.5);
        hand.quadTo(13.5, 4, 15, 4);
        hand.quadTo(16.5, 4, 16.5, 5.5);
        hand.lineTo(16.5, 8.5);
        hand.quadTo(16.5, 7, 18, 7);
        hand.quadTo(19.5, 7, 19.5, 8.5);
        hand.lineTo(19.5, 15);
        hand.quadTo(19.5, 21, 13.5, 21);
        hand.lineTo(12.5, 21);
        hand.quadTo(9.5, 21, 7.8, 18.5);
        hand.lineTo(4.3, 13.5);
        hand.quadTo(3.5, 12, 4.8, 11.3);
        hand.quadTo(6.3, 10.6, 7.5, 12.5);
        p.drawPath(hand);
        p.drawLine(QPointF(10.5, 6.5), QPointF(10.5, 11.5));
        p.drawLine(QPointF(13.5, 5.5), QPointF(13.5, 11.5));
        p.drawLine(QPointF(16.5, 8.5), QPointF(16.5, 11.5));
        return;
    }
    case QMIconKind::alternateEmail: {
        // The at sign.
        p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
        QPainterPath tail;
        tail.moveTo(15.5, 9);
        tail.lineTo(15.5, 13.8);
        tail.quadTo(15.5, 16, 17.7, 16);
        tail.quadTo(21, 16, 21, 12);
        tail.arcTo(QRectF(3, 3, 18, 18), 0, 300);
        p.drawPath(tail);
        return;
    }
    case QMIconKind::publishedWithChanges:
        // Two arrows turning round a tick.
        turningArrow(p, QPointF(12, 12), 8, 20, 145);
        turningArrow(p, QPointF(12, 12), 8, 200, 145);
        p.drawPolyline(QPolygonF({QPointF(9, 12.2), QPointF(11, 14.2), QPointF(15, 10)}));
        return;
    case QMIconKind::personRemove:
        // A person and a minus beside them.
        p.drawEllipse(QPointF(9.5, 8), 3.5, 3.5);
        p.drawArc(QRectF(3, 14.5, 13, 12), 0, 180 * 16);
        p.drawLine(QPointF(16, 10), QPointF(22, 10));
        return;
    case QMIconKind::personCheck:
        // A person and a tick beside them.
        p.drawEllipse(QPointF(9.5, 8), 3.5, 3.5);
        p.drawArc(QRectF(3, 14.5, 13, 12), 0, 180 * 16);
        p.drawPolyline(QPolygonF({QPointF(15.5, 10), QPointF(17.5, 12), QPointF(21.5, 7.5)}));
        return;
    case QMIconKind::eventAvailable:
        drawCalendar(p);
        p.drawPolyline(QPolygonF({QPointF(8.5, 15), QPointF(11, 17.3), QPointF(15.5, 13)}));
        return;
    case QMIconKind::eventNote:
        drawCalendar(p);
        p.drawLine(QPointF(8, 13.5), QPointF(16, 13.5));
        p.drawLine(QPointF(8, 17), QPointF(13, 17));
        return;
    case QMIconKind::howToVote:
        // A ticked ballot paper going into its box.
        p.drawPolyline(QPolygonF({QPointF(7, 14.5), QPointF(7, 3.5), QPointF(17, 3.5), QPointF(17, 14.5)}));
        p.drawPolyline(QPolygonF({QPointF(9.5, 9), QPointF(11.3, 10.8), QPointF(14.7, 7.2)}));
        p.drawRoundedRect(QRectF(3, 14.5, 18, 6.5), 1.5, 1.5);
        return;
    case QMIconKind::leaderboard:
        // A podium of three steps, the winner's in the middle.
        p.drawPolygon(
            QPolygonF({QPointF(2.5, 20.5), QPointF(2.5, 12), QPointF(8.5, 12), QPointF(8.5, 4.5),
                       QPointF(15.5, 4.5), QPointF(15.5, 15), QPointF(21.5, 15), QPointF(21.5, 20.5)}));
        p.drawLine(QPointF(8.5, 12), QPointF(8.5, 20.5));
        p.drawLine(QPointF(15.5, 15), QPointF(15.5, 20.5));
        return;
    case QMIconKind::gridOn:
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        for (qreal at : {9.2, 14.8}) {
            p.drawLine(QPointF(at, 3.5), QPointF(at, 20.5));
            p.drawLine(QPointF(3.5, at), QPointF(20.5, at));
        }
        return;
    case QMIconKind::swap:
        // Two arrows passing each other: the upper one right, the lower one left.
        p.drawLine(QPointF(4, 8), QPointF(19, 8));
        p.drawPolyline(QPolygonF({QPointF(15.5, 4.5), QPointF(19, 8), QPointF(15.5, 11.5)}));
        p.drawLine(QPointF(20, 16), QPointF(5, 16));
        p.drawPolyline(QPolygonF({QPointF(8.5, 12.5), QPointF(5, 16), QPointF(8.5, 19.5)}));
        return;
    case QMIconKind::chat: {
        // One speech bubble with two lines of text.
        QPainterPath bubble;
        bubble.moveTo(7, 17.5);
        bubble.lineTo(5, 17.5);
        bubble.quadTo(3, 17.5, 3, 15.5);
        bubble.lineTo(3, 5.5);
        bubble.quadTo(3, 3.5, 5, 3.5);
        bubble.lineTo(19, 3.5);
        bubble.quadTo(21, 3.5, 21, 5.5);
        bubble.lineTo(21, 15.5);
        bubble.quadTo(21, 17.5, 19, 17.5);
        bubble.lineTo(11, 17.5);
        bubble.lineTo(7, 21);
        bubble.closeSubpath();
        p.drawPath(bubble);
        p.drawLine(QPointF(7, 8.5), QPointF(17, 8.5));
        p.drawLine(QPointF(7, 12.5), QPointF(14, 12.5));
        return;
    }
    case QMIconKind::science: {
        // A conical flask under its lip, the liquid's level across its body.
        QPainterPath flask;
        flask.moveTo(10, 3.5);
        flask.lineTo(10, 9.5);
        flask.lineTo(4.8, 18.4);
        flask.quadTo(3.9, 20.5, 6.3, 20.5);
        flask.lineTo(17.7, 20.5);
        flask.quadTo(20.1, 20.5, 19.2, 18.4);
        flask.lineTo(14, 9.5);
        flask.lineTo(14, 3.5);
        p.drawPath(flask);
        p.drawLine(QPointF(8.5, 3.5), QPointF(15.5, 3.5));
        p.drawLine(QPointF(7, 15), QPointF(17, 15));
        return;
    }
    case QMIconKind::openInNew:
        // The box, its top right corner left open; the arrow runs out through the gap.
        p.drawPolyline(
            QPolygonF({QPointF(11, 4.5), QPointF(6, 4.5), QPointF(4.5, 6), QPointF(4.5, 18), QPointF(6, 19.5),
                       QPointF(18, 19.5), QPointF(19.5, 18), QPointF(19.5, 13)}));
        p.drawLine(QPointF(10.5, 13.5), QPointF(19.5, 4.5));
        p.drawPolyline(QPolygonF({QPointF(14, 4.5), QPointF(19.5, 4.5), QPointF(19.5, 10)}));
        return;
    }
}

} // namespace

namespace {

// The icon's paths in `color`, scaled from the 24-unit grid into the square at `topLeft`.
void drawIcon(QPainter& painter, QMIconKind kind, QPointF topLeft, qreal side, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(topLeft);
    painter.scale(side / iconGrid, side / iconGrid);
    QPen pen(color, iconStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawIconPath(painter, kind);
    painter.restore();
}

// Stroking an icon's paths costs tens of microseconds, and a list that scrolls repaints the same
// few icons on every row of every frame: on screen (a widget or pixmap painted on the GUI thread,
// without rotation or scaling) each icon is stroked once per kind, size, colour and pixel ratio
// and kept as a pixmap in the application's pixmap cache. Anything else (printing, a rotated or
// scaled painter, another thread) strokes the paths as before.
bool drawCachedIcon(QPainter& painter, QMIconKind kind, QPointF topLeft, qreal side, const QColor& color)
{
    QPaintDevice* device = painter.device();
    if (!device || side > 128 || painter.worldTransform().type() > QTransform::TxTranslate) return false;
    const int type = device->devType();
    if (type != QInternal::Widget && type != QInternal::Pixmap) return false;
    if (!qApp || QThread::currentThread() != qApp->thread()) return false;
    const qreal ratio = device->devicePixelRatio();
    const int pixels = int(std::ceil(side * ratio));
    if (pixels <= 0) return true;
    const QString key = QStringLiteral("qm-icon/%1/%2/%3/%4")
                            .arg(int(kind))
                            .arg(qRound(side * 8))
                            .arg(color.rgba(), 0, 16)
                            .arg(qRound(ratio * 100));
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(pixels, pixels);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        drawIcon(p, kind, QPointF(0, 0), side, color);
        p.end();
        QPixmapCache::insert(key, pixmap);
    }
    // Drawn on whole device pixels, so the cached strokes stay as sharp as stroked ones.
    const QPointF shift = painter.worldTransform().map(topLeft) - topLeft;
    const QPointF onDevice = painter.worldTransform().map(topLeft) * ratio;
    const QPointF snapped(std::round(onDevice.x()) / ratio - shift.x(), std::round(onDevice.y()) / ratio - shift.y());
    painter.drawPixmap(snapped, pixmap);
    return true;
}

} // namespace

void paintIcon(QPainter& painter, QMIconKind kind, const QRectF& rect, const QColor& color)
{
    if (kind == QMIconKind::none || rect.isEmpty()) return;
    const qreal side = qMin(rect.width(), rect.height());
    const QPointF topLeft(rect.center().x() - side / 2, rect.center().y() - side / 2);
    if (drawCachedIcon(painter, kind, topLeft, side, color)) return;
    drawIcon(painter, kind, topLeft, side, color);
}

QIcon makeIcon(QMIconKind kind, const QColor& color, int size)
{
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) {
        QPixmap pm(QSize(size, size) * ratio);
        pm.setDevicePixelRatio(ratio);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        drawIcon(p, kind, QPointF(0, 0), size, color);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QMIconView::QMIconView(QMIconKind kind, qreal size, QColor color, QWidget* parent)
    : QWidget(parent), _kind(kind), _size(size), _color(std::move(color))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    watchTheme(this);
}

void QMIconView::setKind(QMIconKind kind)
{
    _kind = kind;
    update();
}

QMIconView::QMIconView(QMIconKind kind, qreal size, ThemeColor color, QWidget* parent)
    : QMIconView(kind, size, QColor(), parent)
{
    _themeColor = std::move(color);
}

void QMIconView::setColor(const QColor& color)
{
    _color = color;
    _themeColor = nullptr;
    update();
}

void QMIconView::setColor(ThemeColor color)
{
    _themeColor = std::move(color);
    update();
}

QSize QMIconView::sizeHint() const
{
    const int s = int(std::ceil(_size)); // icons keep their size under the text scale
    return {s, s};
}

void QMIconView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor c = _themeColor        ? _themeColor(activeTheme())
                     : _color.isValid() ? _color
                                        : activeTheme().textTheme.bodyMedium.color;
    const qreal s = qMin(width(), height());
    paintIcon(p, _kind, QRectF((width() - s) / 2, (height() - s) / 2, s, s), c);
}

} // namespace qm
