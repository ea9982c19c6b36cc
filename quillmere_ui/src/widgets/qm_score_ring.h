#pragma once
// A score 0..100 in a toned circle with a 2 px ring.
#include "widgets/qm_tones.h"
#include "widgets/text_runs.h"

#include <QWidget>

#include <optional>

namespace qm {

class QMScoreRing : public QWidget
{
    Q_OBJECT
public:
    QMScoreRing(int score, qreal size = 48, QWidget* parent = nullptr);
    int score() const { return _score; }
    QMScoreTone tone() const { return QMScoreToneColors::of(_score); }
    // 15 from a diameter of 48 up, else 13.
    static qreal textSizeFor(qreal diameter);
    static QString semanticsLabel(int score);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int _score;
    qreal _size;
};

// A labelled meter: "label percent%" above a 6-high toned bar.
class QMMeter : public QWidget
{
    Q_OBJECT
public:
    QMMeter(const QString& label, int percent, std::optional<double> fraction = {},
            QWidget* parent = nullptr);
    // The bar's value: the fraction, else percent / 100, clamped to 0..1.
    static double barValue(int percent, std::optional<double> fraction);
    static QMScoreTone toneFor(int percent, std::optional<double> fraction);
    double value() const { return barValue(_percent, _fraction); }
    QMScoreTone tone() const { return toneFor(_percent, _fraction); }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TextRuns headline() const;
    QString _label;
    int _percent;
    std::optional<double> _fraction;
};

} // namespace qm
