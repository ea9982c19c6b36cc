#pragma once
// A bar with rounded ends split into coloured segments as wide as their values, as the taught
// topics' results and the difficulty report draw them.
//
//   auto* bar = new qm::SegmentBar(6, {{3, green}, {1, amber}});
#include "theme/app_theme.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

namespace qm {

// A bar `height` high with rounded ends, split into segments as wide as their values (a value
// below 1 gets no segment). Colours come from the theme at every paint.
class SegmentBar : public QWidget
{
    Q_OBJECT
public:
    struct Segment
    {
        qint64 value;
        std::function<QColor(const AppTheme&)> color;
    };
    SegmentBar(int height, std::vector<Segment> segments, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int _height;
    std::vector<Segment> _segments;
};

} // namespace qm
