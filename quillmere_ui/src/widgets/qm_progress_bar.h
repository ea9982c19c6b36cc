#pragma once
// A linear progress bar 8 high: the bar brand blue in both themes, the track the theme's
// `progressTrackColor` (grey on light, a dim tone of the card on dark, so 0 % reads as empty);
// no value makes it indeterminate. An optional label stands above it. Every bar of the app is
// this one (or QMMeter, which shares the track): never a QProgressBar or a hand-painted track.
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace qm {

class QMLabel;

class QMProgressBar : public QWidget
{
    Q_OBJECT
public:
    QMProgressBar(std::optional<double> value, std::optional<QString> label = {}, int height = 8,
                  QWidget* parent = nullptr);

    void setValue(std::optional<double> value);
    std::optional<double> value() const { return _value; }

    // What assistive technology hears.
    static QString semanticsLabel(std::optional<double> value, const std::optional<QString>& label);
    static std::optional<QString> semanticsValue(std::optional<double> value);

    // Indeterminate animation phase 0..1 (for still renders).
    void setPhase(double phase);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void refreshSemantics();
    QRectF barRect() const;
    std::optional<double> _value;
    std::optional<QString> _label;
    int _barHeight;
    QMLabel* _labelView = nullptr;
    double _phase = 0.3;
    QVariantAnimation* _animation;
};

} // namespace qm
