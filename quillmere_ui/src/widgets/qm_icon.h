#pragma once
// The kit's outlined icons, drawn as vector paths on a 24-unit grid (no image files).
#include <QColor>
#include <QIcon>
#include <QWidget>

class QPainter;

namespace qm {

enum class QMIconKind {
    none,
    errorOutline,
    info,
    checkCircle,
    warning,
    inbox,
    visibility,
    visibilityOff,
    verified,
    block,
    flag,
    link,
    book,
    expandMore,
    expandLess,
    arrowBack,
    close,
    search,
    lock,
    refresh,
    person,
};

// Paints the icon in `rect` (square; scaled from the 24-unit grid) in `color`.
void paintIcon(QPainter& painter, QMIconKind kind, const QRectF& rect, const QColor& color);
// A QIcon of the icon in `color` for plain Qt widgets.
QIcon makeIcon(QMIconKind kind, const QColor& color, int size = 24);

// A square widget showing one icon at `size` logical pixels.
class QMIconView : public QWidget
{
    Q_OBJECT
public:
    QMIconView(QMIconKind kind, qreal size, QColor color = {}, QWidget* parent = nullptr);
    void setKind(QMIconKind kind);
    void setColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QMIconKind _kind;
    qreal _size;
    QColor _color;
};

} // namespace qm
