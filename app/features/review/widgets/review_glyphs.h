#pragma once
// The review screens' glyphs that the kit does not draw, as vector paths on a 24-unit grid.
//
//   qm::paintReviewGlyph(painter, qm::ReviewGlyph::cross, QRectF(0, 0, 28, 28), wrong);
//   auto* icon = new qm::ReviewGlyphView(qm::ReviewGlyph::desktopOff, 72, secondary);
#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;

namespace qm {
class AppTheme;
}

namespace qm {

enum class ReviewGlyph {
    none,
    check,
    cross,
    minus,
    editNote,
    desktop,
    desktopOff,
    chevronLeft,
    chevronRight,
    logout,
    copy,
    presenter,
    error,
    book,
};

// Paints the glyph in `rect` (square; scaled from the 24-unit grid) in `color`.
void paintReviewGlyph(QPainter& painter, ReviewGlyph glyph, const QRectF& rect, const QColor& color);

// A square widget showing one glyph at `size` logical pixels.
class ReviewGlyphView : public QWidget
{
    Q_OBJECT
public:
    ReviewGlyphView(ReviewGlyph glyph, qreal size, QColor color = {}, QWidget* parent = nullptr);
    void setGlyph(ReviewGlyph glyph);
    void setColor(const QColor& color);
    // The colour taken from the active theme at every paint (over setColor).
    void setColorOf(std::function<QColor(const AppTheme&)> colorOf);
    ReviewGlyph glyph() const { return _glyph; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ReviewGlyph _glyph;
    qreal _size;
    QColor _color;
    std::function<QColor(const AppTheme&)> _colorOf;
};

} // namespace qm
