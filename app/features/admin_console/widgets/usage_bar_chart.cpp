#include "app/features/admin_console/widgets/usage_bar_chart.h"

#include "format/qm_format.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QGraphicsLayout>
#include <QKeyEvent>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr int kChartWideRod = 6;
constexpr int kChartNarrowRod = 3;
constexpr int kChartNarrowFrom = 46;
constexpr double kChartHeadroom = 1.15;
constexpr qint64 kChartEmptyTop = 4;
constexpr qint64 kChartMostSteps = 4;
constexpr qreal kChartTodayAlpha = 0.4;
constexpr QRgb kChartYesterdayDark = 0xFF6BA0F5;
constexpr QRgb kChartYesterdayLight = 0xFF1B4FBF;
constexpr int kChartTipPadding = 6;
constexpr int kChartTipGap = 6;
constexpr int kChartTopRoom = 8;
constexpr int kChartEndRoom = 18;

QString chartCount(qint64 n) { return formatNumber(n); }

} // namespace

int UsageBarChart::rodWidth(int bars) { return bars < kChartNarrowFrom ? kChartWideRod : kChartNarrowRod; }

namespace {

// The lowest the top may be: room above the tallest bar.
qint64 chartLeastTop(qint64 largest)
{
    if (largest <= 0) return kChartEmptyTop;
    return qint64(std::ceil(double(largest) * kChartHeadroom - 1e-9));
}

struct ChartScale
{
    qint64 step = 1;
    qint64 top = kChartEmptyTop;
};

// Whole steps of 1, 2, 2.5 or 5 times a power of ten, two to four of them up to the top: the
// lowest such top at or above the least one; of two equal tops, the one with fewer steps.
ChartScale chartScale(qint64 largest)
{
    const qint64 least = chartLeastTop(largest);
    std::optional<ChartScale> best;
    for (qint64 power = 1; power <= least; power *= 10) {
        for (const qint64 tenths : {10, 20, 25, 50}) {
            if ((tenths * power) % 10 != 0) continue;
            const qint64 step = tenths * power / 10;
            const qint64 steps = (least + step - 1) / step;
            if (steps < 2 || steps > kChartMostSteps) continue;
            const qint64 top = steps * step;
            if (!best || top < best->top || (top == best->top && step > best->step)) best = ChartScale{step, top};
        }
    }
    return best.value_or(ChartScale{1, least});
}

} // namespace

qint64 UsageBarChart::axisTop(qint64 largest) { return chartScale(largest).top; }

std::vector<std::pair<QString, double>> UsageBarChart::axisLabels(qint64 largest)
{
    const ChartScale scale = chartScale(largest);
    std::vector<std::pair<QString, double>> labels;
    for (qint64 value = 0; value <= scale.top; value += scale.step)
        labels.emplace_back(chartCount(value), double(value));
    return labels;
}

std::vector<int> UsageBarChart::labelIndices(int bars)
{
    std::vector<int> indices;
    if (bars <= 0) return indices;
    for (int index : {0, bars / 2, bars - 1})
        if (std::find(indices.begin(), indices.end(), index) == indices.end()) indices.push_back(index);
    std::sort(indices.begin(), indices.end());
    return indices;
}

QColor UsageBarChart::todayColour(const QColor& primary)
{
    QColor colour = primary;
    colour.setAlphaF(kChartTodayAlpha);
    return colour;
}

QColor UsageBarChart::yesterdayColour(bool dark)
{
    return QColor::fromRgba(dark ? kChartYesterdayDark : kChartYesterdayLight);
}

UsageBarChart::UsageBarChart(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(height);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Students each day"));
    _chart = new QChart;
    _chart->legend()->hide();
    _chart->setBackgroundVisible(false);
    _chart->setPlotAreaBackgroundVisible(false);
    // Room above the top label and beside the last bar's label.
    _chart->setMargins(QMargins(0, kChartTopRoom, kChartEndRoom, 0));
    _chart->layout()->setContentsMargins(0, 0, 0, 0);
    _chart->setBackgroundRoundness(0);
    _chart->setAnimationOptions(QChart::SeriesAnimations);
    _chart->setAnimationDuration(animationMs);
    _chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));
    _view = new QChartView(_chart, this);
    _view->setRenderHint(QPainter::Antialiasing);
    _view->setFrameShape(QFrame::NoFrame);
    _view->setStyleSheet(QStringLiteral("background: transparent"));
    _view->setFocusPolicy(Qt::NoFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_view);
    _tipLabel = new QMLabel(
        QString(),
        [](const AppTheme& t) {
            const QColor text = t.colorScheme.inverseOnSurface.isValid() ? t.colorScheme.inverseOnSurface
                                                                         : t.colorScheme.surface;
            return t.textTheme.bodySmall.withColor(text);
        },
        this);
    _tipLabel->setObjectName(QStringLiteral("usage-chart-tip"));
    _tipLabel->setAlignment(Qt::AlignCenter);
    _tipLabel->setLayoutDirection(Qt::LeftToRight);
    _tipLabel->setAutoFillBackground(true);
    _tipLabel->setContentsMargins(kChartTipPadding, kChartTipPadding / 2, kChartTipPadding,
                                  kChartTipPadding / 2);
    _tipLabel->hide();
    connect(_chart, &QChart::plotAreaChanged, this, [this] {
        fitBarWidth();
        placeTip();
    });
    // A new theme redraws at once; only new figures animate.
    watchTheme(this, [this] { rebuild(false); });
}

UsageBarChart::~UsageBarChart() = default;

void UsageBarChart::setBars(std::vector<UsageChartBar> bars)
{
    if (bars == _bars) return;
    const bool shownBefore = !_bars.empty();
    _bars = std::move(bars);
    if (_tip && *_tip >= int(_bars.size())) _tip.reset();
    rebuild(shownBefore);
}

QString UsageBarChart::tipText() const
{
    if (!_tip || *_tip < 0 || *_tip >= int(_bars.size())) return {};
    return _bars[size_t(*_tip)].tooltip;
}

void UsageBarChart::rebuild(bool animate)
{
    _chart->setAnimationOptions(animate ? QChart::SeriesAnimations : QChart::NoAnimation);
    const AppTheme& theme = activeTheme();
    const QColor primary = theme.colorScheme.primary;
    const QColor secondaryText = QMTagColorsOf::secondaryText(theme);
    const QColor divider = theme.colorScheme.outlineVariant;
    _chart->removeAllSeries();
    for (QAbstractAxis* axis : _chart->axes())
        _chart->removeAxis(axis), delete axis;
    _series = nullptr;
    const int n = int(_bars.size());
    if (n == 0) {
        _tipLabel->hide();
        return;
    }

    // One set per colour: a bar's value sits in its own set, zero in the others.
    auto* others = new QBarSet(QStringLiteral("days"));
    auto* yesterday = new QBarSet(QStringLiteral("yesterday"));
    auto* today = new QBarSet(QStringLiteral("today"));
    qint64 largest = 0;
    for (int i = 0; i < n; ++i) {
        const qint64 v = _bars[size_t(i)].value;
        largest = std::max(largest, v);
        *others << (i < n - 2 ? double(v) : 0.0);
        *yesterday << (i == n - 2 ? double(v) : 0.0);
        *today << (i == n - 1 ? double(v) : 0.0);
    }
    const std::pair<QBarSet*, QColor> colours[] = {
        {others, primary}, {yesterday, yesterdayColour(theme.isDark())}, {today, todayColour(primary)}};
    for (const auto& [set, colour] : colours) {
        set->setColor(colour);
        set->setBorderColor(Qt::transparent);
        set->setPen(Qt::NoPen);
    }
    auto* series = new QStackedBarSeries;
    series->append(others);
    series->append(yesterday);
    series->append(today);
    _series = series;
    _chart->addSeries(series);
    for (QBarSet* set : {others, yesterday, today})
        connect(set, &QBarSet::hovered, this, [this](bool status, int index) {
            showTip(status ? std::optional<int>(index) : std::nullopt);
        });

    const qint64 top = axisTop(largest);
    QFont labelFont = theme.textTheme.labelSmall.font();

    auto* left = new QCategoryAxis;
    left->setRange(0, double(top));
    left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    left->setStartValue(0);
    for (const auto& [label, value] : axisLabels(largest))
        left->append(label, value);
    left->setLabelsFont(labelFont);
    left->setLabelsColor(secondaryText);
    left->setGridLineColor(divider);
    left->setGridLinePen(QPen(divider, 1));
    left->setLineVisible(false);
    left->setShadesVisible(false);
    left->setTruncateLabels(false);
    _chart->addAxis(left, Qt::AlignLeft);
    series->attachAxis(left);

    auto* bottom = new QCategoryAxis;
    bottom->setRange(-0.5, double(n) - 0.5);
    bottom->setStartValue(-0.5);
    bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int index : labelIndices(n)) {
        const QString label = _bars[size_t(index)].label;
        if (!label.isEmpty() && !bottom->categoriesLabels().contains(label))
            bottom->append(label, double(index));
    }
    bottom->setLabelsFont(labelFont);
    bottom->setLabelsColor(secondaryText);
    bottom->setGridLineVisible(false);
    bottom->setLineVisible(false);
    bottom->setTruncateLabels(false);
    _chart->addAxis(bottom, Qt::AlignBottom);
    series->attachAxis(bottom);

    QPalette tipPalette = _tipLabel->palette();
    tipPalette.setColor(QPalette::Window, theme.colorScheme.inverseSurface.isValid()
                                              ? theme.colorScheme.inverseSurface
                                              : theme.colorScheme.onSurface);
    _tipLabel->setPalette(tipPalette);
    fitBarWidth();
    placeTip();
}

void UsageBarChart::fitBarWidth()
{
    if (!_series || _bars.empty()) return;
    const qreal slot = _chart->plotArea().width() / qreal(_bars.size());
    if (slot <= 0) return;
    _series->setBarWidth(std::clamp(qreal(rodWidth(int(_bars.size()))) / slot, 0.05, 1.0));
}

void UsageBarChart::showTip(std::optional<int> index)
{
    if (index && (*index < 0 || *index >= int(_bars.size()))) index.reset();
    _tip = index;
    placeTip();
}

void UsageBarChart::placeTip()
{
    if (!_tip || !_series) {
        _tipLabel->hide();
        return;
    }
    const UsageChartBar& bar = _bars[size_t(*_tip)];
    _tipLabel->setText(bar.tooltip);
    _tipLabel->adjustSize();
    const QPointF at = _chart->mapToPosition(QPointF(*_tip, double(bar.value)), _series);
    const QPoint inView = _view->mapFromScene(at);
    const QPoint here = _view->mapTo(this, inView);
    const int x = std::clamp(here.x() - _tipLabel->width() / 2, 0, std::max(0, width() - _tipLabel->width()));
    const int y = std::max(0, here.y() - _tipLabel->height() - kChartTipGap);
    _tipLabel->move(x, y);
    _tipLabel->show();
    _tipLabel->raise();
}

void UsageBarChart::keyPressEvent(QKeyEvent* event)
{
    const int n = int(_bars.size());
    if (n > 0 && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        const int from = _tip ? *_tip : (step > 0 ? -1 : n);
        showTip(std::clamp(from + step, 0, n - 1));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && _tip) {
        showTip(std::nullopt);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UsageBarChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitBarWidth();
    placeTip();
}

void UsageBarChart::focusOutEvent(QFocusEvent* event) { QWidget::focusOutEvent(event); }

} // namespace qm
