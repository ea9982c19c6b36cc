#pragma once
// A loading placeholder block whose opacity pulses between 0.4 and 1.0 (1200 ms each way).
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace qm {

class QMSkeleton : public QWidget
{
    Q_OBJECT
public:
    // No width: as wide as the layout allows.
    QMSkeleton(std::optional<int> width, int height, qreal radius = 8, QWidget* parent = nullptr);
    qreal opacity() const { return _opacity; }
    bool pulsing() const;
    QSize sizeHint() const override;

    static constexpr int pulseMs = 1200;
    static constexpr qreal lowOpacity = 0.4;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    std::optional<int> _width;
    int _height;
    qreal _radius;
    qreal _opacity = 1.0;
    QVariantAnimation* _animation;
};

} // namespace qm
