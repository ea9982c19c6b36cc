#pragma once
// A slider with its value shown beside it: a track, a knob and, at the end, the value as text
// (a formatter turns it into words: "15 min", "80 %"). Left and Right (Down and Up) move one
// step, Page Up and Page Down ten, Home and End to the ends; a click or drag on the track sets
// it. The accessible name is set by the caller; the value text is its accessible value.
//
//   auto* limit = new qm::QMSlider(5, 120, 5);
//   limit->setAccessibleName(u"Time limit"_s);
//   limit->setFormatter([](int v) { return QString::number(v) + u" min"_s; });
//   qm::bindProperty(limit, &qm::QMSlider::setValue, c->minutes);
//   QObject::connect(limit, &qm::QMSlider::valueChanged, limit, [c](int v) { c->minutes.set(v); });
#include <QAbstractSlider>

#include <functional>

namespace qm {

class QMSlider : public QAbstractSlider
{
    Q_OBJECT
public:
    QMSlider(int minimum, int maximum, int step = 1, QWidget* parent = nullptr);

    void setFormatter(std::function<QString(int)> formatter);
    // The minimum and the maximum as plain numbers under the track's two ends (off by default).
    void setEndMarks(bool shown);
    QString valueText() const;
    // The widest value text, so the track keeps its length as the value changes.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The track's span in the widget, for tests and pointer maths.
    QRectF trackRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void sliderChange(SliderChange change) override;

private:
    int valueAt(qreal x) const;
    int labelWidth() const;
    int endMarksHeight() const;
    std::function<QString(int)> _formatter;
    bool _endMarks = false;
    bool _keyboardFocus = false;
};

} // namespace qm
