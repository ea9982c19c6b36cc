#include "app/features/admin_console/widgets/trend_line_chart.h"

#include "theme/app_theme.h"
#include "theme/theme_host.h"

#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace qm {

namespace {

constexpr int kTrendAnimationMs = 150;
constexpr qreal kTrendLineWidth = 2;

} // namespace

TrendLineChart::TrendLineChart(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(height);
    _chart = new QChart;
    _chart->legend()->hide();
    _chart->setBackgroundVisible(false);
    _chart->setPlotAreaBackgroundVisible(false);
    _chart->setMargins(QMargins(0, 0, 0, 0));
    _chart->layout()->setContentsMargins(0, 0, 0, 0);
    _chart->setAnimationOptions(QChart::SeriesAnimations);
    _chart->setAnimationDuration(kTrendAnimationMs);
    _chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));
    _view = new QChartView(_chart, this);
    _view->setRenderHint(QPainter::Antialiasing);
    _view->setFrameShape(QFrame::NoFrame);
    _view->setStyleSheet(QStringLiteral("background: transparent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_view);
    watchTheme(this, [this] { rebuild(false); });
}

std::vector<std::pair<int, double>> TrendLineChart::points(const std::vector<std::optional<double>>& values)
{
    std::vector<std::pair<int, double>> present;
    for (int i = 0; i < int(values.size()); ++i)
        if (values[size_t(i)]) present.emplace_back(i, *values[size_t(i)]);
    return present;
}

void TrendLineChart::setValues(std::vector<std::optional<double>> values)
{
    if (values == _values) return;
    const bool shownBefore = !_values.empty();
    _values = std::move(values);
    rebuild(shownBefore);
}

void TrendLineChart::rebuild(bool animate)
{
    _chart->setAnimationOptions(animate ? QChart::SeriesAnimations : QChart::NoAnimation);
    const AppTheme& theme = activeTheme();
    _chart->removeAllSeries();
    for (QAbstractAxis* axis : _chart->axes())
        _chart->removeAxis(axis), delete axis;
    auto* x = new QValueAxis;
    x->setRange(0, std::max<qreal>(1, qreal(_values.size()) - 1));
    auto* y = new QValueAxis;
    y->setRange(0, 1);
    for (QValueAxis* axis : {x, y}) {
        axis->setLabelsVisible(false);
        axis->setGridLineVisible(false);
        axis->setMinorGridLineVisible(false);
        axis->setLineVisible(false);
    }
    _chart->addAxis(x, Qt::AlignBottom);
    _chart->addAxis(y, Qt::AlignLeft);
    _line = new QLineSeries;
    for (const auto& [index, value] : points(_values))
        _line->append(index, value);
    _line->setPen(QPen(theme.colorScheme.primary, kTrendLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    _line->setPointsVisible(false);
    _chart->addSeries(_line);
    _line->attachAxis(x);
    _line->attachAxis(y);
}

} // namespace qm
