#pragma once
// UsageBarChart: the usage report's bar chart, one bar a day with today's and yesterday's bars in
// their own colours, a value axis from 0 to a little above the largest bar with two grid lines,
// labels under the first, the middle and the last bar, and a tooltip for the bar under the
// pointer (or moved from bar to bar with Left and Right when the chart has the focus). Drawn with
// Qt Charts behind this widget; colours follow the theme.
//
//   auto* chart = new qm::UsageBarChart;
//   chart->setBars({{.value = 12, .label = u"3 Mar"_s, .tooltip = u"Mon 3 Mar\n12 students"_s}, ...});
//   chart->showTip(4);                    // the tooltip of the fifth bar
//
// The last bar is today (still counting), the one before it yesterday.
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

QT_BEGIN_NAMESPACE
class QAbstractBarSeries;
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace qm {

class QMLabel;

struct UsageChartBar
{
    qint64 value = 0;
    QString label;   // under the bar; empty: none
    QString tooltip; // two lines
    bool operator==(const UsageChartBar&) const = default;
};

class UsageBarChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int height = 180;
    static constexpr int animationMs = 150;

    explicit UsageBarChart(QWidget* parent = nullptr);
    ~UsageBarChart() override;

    void setBars(std::vector<UsageChartBar> bars);
    const std::vector<UsageChartBar>& bars() const { return _bars; }
    // The bar whose tooltip shows; none hides it.
    void showTip(std::optional<int> index);
    std::optional<int> tipIndex() const { return _tip; }
    QString tipText() const;

    // The rules of the drawing, for tests.
    static int rodWidth(int bars);                  // 6, or 3 from 46 bars on
    // The value axis runs from 0 in two to four round steps (1, 2, 2.5 or 5 times a power of
    // ten) to the lowest top at or above ceil(largest × 1.15), or 4 for 0: 437 gives 0 to 600 by 200.
    static qint64 axisTop(qint64 largest);
    static std::vector<int> labelIndices(int bars); // 0, bars / 2 and the last, each once
    // The value axis's labels and where they stand: 0, each step, and the top.
    static std::vector<std::pair<QString, double>> axisLabels(qint64 largest);
    // The colours of the last bar (today) and the one before it (yesterday).
    static QColor todayColour(const QColor& primary);
    static QColor yesterdayColour(bool dark);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rebuild(bool animate);
    void placeTip();
    void fitBarWidth();

    std::vector<UsageChartBar> _bars;
    std::optional<int> _tip;
    QChartView* _view = nullptr;
    QChart* _chart = nullptr;
    QMLabel* _tipLabel = nullptr;
    QAbstractBarSeries* _series = nullptr;
};

} // namespace qm
