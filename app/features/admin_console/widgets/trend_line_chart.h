#pragma once
// TrendLineChart: a rate over time as a line in the theme's primary colour, 2 wide, without
// dots, split where a value is missing; the value axis fixed from 0 to 1, no labels, no grid, no
// border. Drawn with Qt Charts behind this widget; changes animate over 150 ms.
//
//   auto* chart = new qm::TrendLineChart;
//   chart->setValues({0.4, std::nullopt, 0.55, 0.6});   // oldest first; a gap at index 1
#include <QWidget>

#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace qm {

class TrendLineChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int height = 180;

    explicit TrendLineChart(QWidget* parent = nullptr);

    void setValues(std::vector<std::optional<double>> values);
    // The runs of points between gaps, each point (index, value).
    static std::vector<std::vector<std::pair<int, double>>>
    segments(const std::vector<std::optional<double>>& values);
    int segmentCount() const { return _segments; }

private:
    void rebuild(bool animate);

    std::vector<std::optional<double>> _values;
    QChart* _chart = nullptr;
    QChartView* _view = nullptr;
    int _segments = 0;
};

} // namespace qm
