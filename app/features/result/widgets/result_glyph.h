#pragma once
// The result page's small line icons, drawn as vector paths on a 24-unit grid in one colour:
// marks of an answer (tick, cross, hourglass, question mark, radio marks), the follow-up
// buttons (share, lightning, tree, chat bubbles), the share card's school mark, the chat
// targets (group, person), the dispute flags and the lock of a held review.
//
//   auto* tick = new qm::ResultGlyphView(qm::ResultGlyph::tick, 20, green);
#include <QColor>
#include <QIcon>
#include <QWidget>

#include <functional>

class QPainter;

namespace qm {

enum class ResultGlyph {
    tick,
    cross,
    hourglass,
    questionMark,
    radioEmpty,
    radioFilled,
    share,
    bolt,
    tree,
    chat,
    school,
    group,
    person,
    flagOutline,
    flagFilled,
    lockClock,
};

// Paints the glyph in `rect` (square; scaled from the 24-unit grid) in `color`.
void paintResultGlyph(QPainter& painter, ResultGlyph glyph, const QRectF& rect, const QColor& color);

class AppTheme;

class ResultGlyphView : public QWidget
{
    Q_OBJECT
public:
    // A colour of the theme, looked up at every paint (so it follows light and dark).
    using ThemeColor = std::function<QColor(const AppTheme&)>;

    ResultGlyphView(ResultGlyph glyph, qreal size, QColor color, QWidget* parent = nullptr);
    ResultGlyphView(ResultGlyph glyph, qreal size, ThemeColor color, QWidget* parent = nullptr);
    ResultGlyph glyph() const { return _glyph; }
    void setGlyph(ResultGlyph glyph);
    void setColor(const QColor& color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ResultGlyph _glyph;
    qreal _size;
    QColor _color;
    ThemeColor _themeColor;
};

} // namespace qm
