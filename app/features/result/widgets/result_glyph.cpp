#include "app/features/result/widgets/result_glyph.h"

#include "theme/theme_host.h"

#include <QPainter>
#include <QPainterPath>

namespace qm {

namespace {
constexpr qreal kGlyphGrid = 24.0;
constexpr qreal kGlyphStroke = 2.0;
} // namespace

void paintResultGlyph(QPainter& p, ResultGlyph glyph, const QRectF& rect, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    p.scale(rect.width() / kGlyphGrid, rect.height() / kGlyphGrid);
    QPen pen(color, kGlyphStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case ResultGlyph::tick: {
        p.drawEllipse(QRectF(2, 2, 20, 20));
        QPainterPath path;
        path.moveTo(7, 12.5);
        path.lineTo(10.5, 16);
        path.lineTo(17, 8.5);
        p.drawPath(path);
        break;
    }
    case ResultGlyph::cross:
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        break;
    case ResultGlyph::hourglass: {
        p.drawLine(QPointF(6, 3), QPointF(18, 3));
        p.drawLine(QPointF(6, 21), QPointF(18, 21));
        QPainterPath path;
        path.moveTo(7, 3);
        path.cubicTo(7, 9, 12, 10, 12, 12);
        path.cubicTo(12, 14, 7, 15, 7, 21);
        path.moveTo(17, 3);
        path.cubicTo(17, 9, 12, 10, 12, 12);
        path.cubicTo(12, 14, 17, 15, 17, 21);
        p.drawPath(path);
        break;
    }
    case ResultGlyph::questionMark: {
        p.drawEllipse(QRectF(2, 2, 20, 20));
        QPainterPath path;
        path.moveTo(9.2, 9.5);
        path.cubicTo(9.2, 6.5, 14.8, 6.5, 14.8, 9.5);
        path.cubicTo(14.8, 11.5, 12, 11.8, 12, 14);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 17.3), 1.2, 1.2);
        break;
    }
    case ResultGlyph::radioEmpty:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        break;
    case ResultGlyph::radioFilled:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(7.5, 7.5, 9, 9));
        break;
    case ResultGlyph::share:
        p.drawEllipse(QPointF(18, 5.5), 2.5, 2.5);
        p.drawEllipse(QPointF(6, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(18, 18.5), 2.5, 2.5);
        p.drawLine(QPointF(8.2, 10.8), QPointF(15.8, 6.7));
        p.drawLine(QPointF(8.2, 13.2), QPointF(15.8, 17.3));
        break;
    case ResultGlyph::bolt: {
        QPainterPath path;
        path.moveTo(13.5, 2);
        path.lineTo(5, 13.5);
        path.lineTo(11.5, 13.5);
        path.lineTo(10.5, 22);
        path.lineTo(19, 10.5);
        path.lineTo(12.5, 10.5);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case ResultGlyph::tree:
        p.drawRoundedRect(QRectF(9, 2.5, 6, 5), 1, 1);
        p.drawRoundedRect(QRectF(2.5, 16.5, 6, 5), 1, 1);
        p.drawRoundedRect(QRectF(15.5, 16.5, 6, 5), 1, 1);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 12));
        p.drawLine(QPointF(5.5, 12), QPointF(18.5, 12));
        p.drawLine(QPointF(5.5, 12), QPointF(5.5, 16.5));
        p.drawLine(QPointF(18.5, 12), QPointF(18.5, 16.5));
        break;
    case ResultGlyph::chat: {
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
        break;
    }
    case ResultGlyph::school: {
        QPainterPath cap;
        cap.moveTo(12, 4);
        cap.lineTo(22.5, 9.5);
        cap.lineTo(12, 15);
        cap.lineTo(1.5, 9.5);
        cap.closeSubpath();
        p.drawPath(cap);
        QPainterPath gown;
        gown.moveTo(6, 12);
        gown.lineTo(6, 16.5);
        gown.quadTo(12, 20.5, 18, 16.5);
        gown.lineTo(18, 12);
        p.drawPath(gown);
        p.drawLine(QPointF(22.5, 9.5), QPointF(22.5, 15));
        break;
    }
    case ResultGlyph::group:
        p.drawEllipse(QPointF(9, 8), 3.2, 3.2);
        p.drawArc(QRectF(3, 13.5, 12, 12), 0, 180 * 16);
        p.drawEllipse(QPointF(17, 9), 2.6, 2.6);
        p.drawArc(QRectF(14, 14.5, 8.5, 9), 0, 180 * 16);
        break;
    case ResultGlyph::person:
        p.drawEllipse(QPointF(12, 8), 3.8, 3.8);
        p.drawArc(QRectF(5, 14, 14, 14), 0, 180 * 16);
        break;
    case ResultGlyph::flagOutline:
    case ResultGlyph::flagFilled: {
        p.drawLine(QPointF(5, 3), QPointF(5, 21.5));
        QPainterPath path;
        path.moveTo(5, 4);
        path.lineTo(18.5, 4);
        path.lineTo(15.5, 8.5);
        path.lineTo(18.5, 13);
        path.lineTo(5, 13);
        if (glyph == ResultGlyph::flagFilled) p.setBrush(color);
        p.drawPath(path);
        break;
    }
    case ResultGlyph::lockClock:
        p.drawRoundedRect(QRectF(3, 10, 12, 10), 2, 2);
        p.drawArc(QRectF(5.5, 4, 7, 9), 0, 180 * 16);
        p.drawLine(QPointF(5.5, 8.5), QPointF(5.5, 10));
        p.drawLine(QPointF(12.5, 8.5), QPointF(12.5, 10));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(17.5, 16.5), 4.5, 4.5);
        p.drawLine(QPointF(17.5, 14.3), QPointF(17.5, 16.6));
        p.drawLine(QPointF(17.5, 16.6), QPointF(19, 17.6));
        break;
    }
    p.restore();
}

ResultGlyphView::ResultGlyphView(ResultGlyph glyph, qreal size, QColor color, QWidget* parent)
    : QWidget(parent), _glyph(glyph), _size(size), _color(std::move(color))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ResultGlyphView::ResultGlyphView(ResultGlyph glyph, qreal size, ThemeColor color, QWidget* parent)
    : ResultGlyphView(glyph, size, QColor(), parent)
{
    _themeColor = std::move(color);
    watchTheme(this);
}

void ResultGlyphView::setGlyph(ResultGlyph glyph)
{
    _glyph = glyph;
    update();
}

void ResultGlyphView::setColor(const QColor& color)
{
    _color = color;
    _themeColor = nullptr;
    update();
}

QSize ResultGlyphView::sizeHint() const { return {int(_size), int(_size)}; }

void ResultGlyphView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const qreal side = qMin(width(), height());
    const QColor color = _themeColor ? _themeColor(activeTheme()) : _color;
    paintResultGlyph(p, _glyph, QRectF((width() - side) / 2, (height() - side) / 2, side, side), color);
}

} // namespace qm
