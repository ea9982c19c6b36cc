#pragma once
// TrendLineChart: a rate over time as one line in the theme's primary colour, 2 wide, without
// dots, through every value present (a missing value keeps its place on the time axis, so the line
// bridges it); the value axis fixed from 0 to 1, no labels, no grid, no border. Drawn with Qt
// Charts behind this widget; changes animate over 150 ms.
//
//   auto* chart = new qm::TrendLineChart;
//   chart->setValues({0.4, std::nullopt, 0.55, 0.6});   // oldest first; a gap at index 1
#include <QWidget>

#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QLineSeries;
QT_END_NAMESPACE

namespace qm {

class TrendLineChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int height = 180;

    explicit TrendLineChart(QWidget* parent = nullptr);

    void setValues(std::vector<std::optional<double>> values);
    // The points drawn, each (index, value): every present value at its own index.
    static std::vector<std::pair<int, double>> points(const std::vector<std::optional<double>>& values);
    // The line as drawn (null before the first values).
    const QLineSeries* line() const { return _line; }

private:
    void rebuild(bool animate);

    std::vector<std::optional<double>> _values;
    QChart* _chart = nullptr;
    QChartView* _view = nullptr;
    QLineSeries* _line = nullptr;
};

} // namespace qm
