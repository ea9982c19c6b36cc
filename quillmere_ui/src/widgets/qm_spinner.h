#pragma once
// The kit's circular indeterminate spinner: an arc that grows, shrinks and turns.
#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace qm {

class QMSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit QMSpinner(qreal size = 18, qreal strokeWidth = 2.4, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QSize sizeHint() const override;
    // The animation phase 0..1 (for tests and still renders).
    void setPhase(qreal phase);

    // Paints one frame of the spinner in `rect` at `phase` (0..1 of one 1333 ms cycle).
    static void paint(QPainter& painter, const QRectF& rect, qreal strokeWidth, const QColor& color,
                      qreal phase);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    qreal _size;
    qreal _stroke;
    QColor _color;
    qreal _phase = 0.3;
    QVariantAnimation* _animation;
};

} // namespace qm
