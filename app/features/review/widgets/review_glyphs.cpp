#include "app/features/review/widgets/review_glyphs.h"

#include "theme/theme_host.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qm {

namespace {

constexpr qreal kGlyphGrid = 24;
constexpr qreal kGlyphStroke = 2;

QPainterPath reviewGlyphPath(ReviewGlyph glyph)
{
    QPainterPath p;
    switch (glyph) {
    case ReviewGlyph::none:
        break;
    case ReviewGlyph::check:
        p.moveTo(5, 12.5);
        p.lineTo(10, 17.5);
        p.lineTo(19.5, 7);
        break;
    case ReviewGlyph::cross:
        p.moveTo(6, 6);
        p.lineTo(18, 18);
        p.moveTo(18, 6);
        p.lineTo(6, 18);
        break;
    case ReviewGlyph::minus:
        p.addEllipse(QRectF(3, 3, 18, 18));
        p.moveTo(8, 12);
        p.lineTo(16, 12);
        break;
    case ReviewGlyph::editNote:
        p.moveTo(4, 7);
        p.lineTo(14, 7);
        p.moveTo(4, 11);
        p.lineTo(14, 11);
        p.moveTo(4, 15);
        p.lineTo(9, 15);
        p.moveTo(12, 20);
        p.lineTo(12, 17.5);
        p.lineTo(18.5, 11);
        p.lineTo(21, 13.5);
        p.lineTo(14.5, 20);
        p.closeSubpath();
        break;
    case ReviewGlyph::desktop:
        p.addRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
        p.moveTo(12, 16);
        p.lineTo(12, 20);
        p.moveTo(8, 20);
        p.lineTo(16, 20);
        break;
    case ReviewGlyph::desktopOff:
        p.moveTo(7, 4);
        p.lineTo(19.5, 4);
        p.quadTo(21, 4, 21, 5.5);
        p.lineTo(21, 14.5);
        p.quadTo(21, 16, 19.5, 16);
        p.lineTo(19, 16);
        p.moveTo(15, 16);
        p.lineTo(4.5, 16);
        p.quadTo(3, 16, 3, 14.5);
        p.lineTo(3, 5.5);
        p.moveTo(12, 16);
        p.lineTo(12, 20);
        p.moveTo(8, 20);
        p.lineTo(16, 20);
        p.moveTo(3, 2.5);
        p.lineTo(21.5, 21);
        break;
    case ReviewGlyph::chevronLeft:
        p.moveTo(15, 5);
        p.lineTo(8, 12);
        p.lineTo(15, 19);
        break;
    case ReviewGlyph::chevronRight:
        p.moveTo(9, 5);
        p.lineTo(16, 12);
        p.lineTo(9, 19);
        break;
    case ReviewGlyph::logout:
        p.moveTo(10, 4);
        p.lineTo(5, 4);
        p.lineTo(5, 20);
        p.lineTo(10, 20);
        p.moveTo(10, 12);
        p.lineTo(20, 12);
        p.moveTo(16, 8);
        p.lineTo(20, 12);
        p.lineTo(16, 16);
        break;
    case ReviewGlyph::copy:
        p.addRoundedRect(QRectF(8, 8, 12, 13), 1.5, 1.5);
        p.moveTo(5, 16);
        p.lineTo(4, 16);
        p.lineTo(4, 3);
        p.lineTo(15, 3);
        p.lineTo(15, 5);
        break;
    case ReviewGlyph::presenter:
        p.moveTo(2.5, 4);
        p.lineTo(21.5, 4);
        p.addRect(QRectF(4, 4, 16, 11));
        p.moveTo(12, 15);
        p.lineTo(12, 17.5);
        p.moveTo(12, 17.5);
        p.lineTo(8, 21);
        p.moveTo(12, 17.5);
        p.lineTo(16, 21);
        p.moveTo(8, 11.5);
        p.lineTo(11, 8.5);
        p.lineTo(13, 10.5);
        p.lineTo(16, 7.5);
        break;
    case ReviewGlyph::error:
        p.addEllipse(QRectF(3, 3, 18, 18));
        p.moveTo(12, 7.5);
        p.lineTo(12, 13);
        p.moveTo(12, 16);
        p.lineTo(12, 16.6);
        break;
    case ReviewGlyph::book:
        p.moveTo(12, 6);
        p.cubicTo(9.5, 4.5, 6, 4.5, 3, 5.5);
        p.lineTo(3, 19);
        p.cubicTo(6, 18, 9.5, 18, 12, 19.5);
        p.cubicTo(14.5, 18, 18, 18, 21, 19);
        p.lineTo(21, 5.5);
        p.cubicTo(18, 4.5, 14.5, 4.5, 12, 6);
        p.lineTo(12, 19.5);
        break;
    }
    return p;
}

} // namespace

void paintReviewGlyph(QPainter& painter, ReviewGlyph glyph, const QRectF& rect, const QColor& color)
{
    if (glyph == ReviewGlyph::none || rect.isEmpty()) return;
    const qreal scale = qMin(rect.width(), rect.height()) / kGlyphGrid;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - kGlyphGrid * scale / 2, rect.center().y() - kGlyphGrid * scale / 2);
    painter.scale(scale, scale);
    QPen pen(color, kGlyphStroke);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(reviewGlyphPath(glyph));
    painter.restore();
}

ReviewGlyphView::ReviewGlyphView(ReviewGlyph glyph, qreal size, QColor color, QWidget* parent)
    : QWidget(parent), _glyph(glyph), _size(size), _color(std::move(color))
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    watchTheme(this);
}

void ReviewGlyphView::setGlyph(ReviewGlyph glyph)
{
    if (glyph == _glyph) return;
    _glyph = glyph;
    update();
}

void ReviewGlyphView::setColor(const QColor& color)
{
    if (color == _color) return;
    _color = color;
    update();
}

void ReviewGlyphView::setColorOf(std::function<QColor(const AppTheme&)> colorOf)
{
    _colorOf = std::move(colorOf);
    update();
}

QSize ReviewGlyphView::sizeHint() const
{
    const int side = int(std::ceil(_size));
    return {side, side};
}

void ReviewGlyphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor color = _colorOf           ? _colorOf(activeTheme())
                         : _color.isValid() ? _color
                                            : activeTheme().colorScheme.onSurface;
    paintReviewGlyph(painter, _glyph, QRectF(rect()), color);
}

} // namespace qm
