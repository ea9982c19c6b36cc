#pragma once
// The test player's own glyphs, drawn as vector paths on a 24-unit grid like the kit's icons:
// the save states of an answer, the countdown, the flag, the verdicts and the question formats.
//
//   qm::paintPlayerIcon(painter, qm::PlayerIconKind::cloudDone, rect, green);
//   auto* icon = new qm::PlayerIconView(qm::PlayerIconKind::timer, 16, amber);
#include <QColor>
#include <QWidget>

class QPainter;

namespace qm {

enum class PlayerIconKind {
    cloudSync,
    cloudDone,
    cloudOff,
    timer,
    infinity,
    flagOutline,
    flagFilled,
    checkCircle,
    crossCircle,
    lock,
    book,
    scrolling,
    oneAtATime,
    questionFormat,
    close,
};

void paintPlayerIcon(QPainter& painter, PlayerIconKind kind, const QRectF& rect, const QColor& color);

// A square widget showing one player glyph at `size` logical pixels; an invalid colour follows
// the theme's secondary text colour.
class PlayerIconView : public QWidget
{
    Q_OBJECT
public:
    PlayerIconView(PlayerIconKind kind, qreal size, QColor color = {}, QWidget* parent = nullptr);
    void setKind(PlayerIconKind kind);
    PlayerIconKind kind() const { return _kind; }
    void setColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PlayerIconKind _kind;
    qreal _size;
    QColor _color;
};

} // namespace qm
