#include "widgets/qm_score_ring.h"

#include "theme/theme_host.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qm {

namespace {
constexpr qreal scoreRingStroke = 2;
constexpr int meterGap = 3;
constexpr int meterBarHeight = 6;
constexpr qreal meterBarRadius = 4;
constexpr int meterMaxLines = 2;
} // namespace

QMScoreRing::QMScoreRing(int score, qreal size, QWidget* parent) : QWidget(parent), _score(score), _size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(semanticsLabel(score));
    watchTheme(this);
}

qreal QMScoreRing::textSizeFor(qreal diameter) { return diameter >= 48 ? 15 : 13; }

QString QMScoreRing::semanticsLabel(int score)
{
    return QStringLiteral("Score ") + QString::number(score) + QStringLiteral(" of 100");
}

QSize QMScoreRing::sizeHint() const
{
    const int s = int(std::ceil(_size));
    return {s, s};
}

void QMScoreRing::paintEvent(QPaintEvent*)
{
    const AppTheme& t = activeTheme();
    const Brightness b = t.colorScheme.brightness;
    const QMScoreTone tn = tone();
    const QColor fg = QMScoreToneColors::text(tn, b);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = qMin<qreal>(_size, qMin(width(), height()));
    const QRectF circle((width() - d) / 2, (height() - d) / 2, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QMScoreToneColors::background(tn, b));
    p.drawEllipse(circle);
    p.setPen(QPen(fg, scoreRingStroke));
    p.setBrush(Qt::NoBrush);
    const qreal inset = scoreRingStroke / 2;
    p.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    const TextStyle style =
        t.textTheme.titleSmall.withWeight(700).withSize(textSizeFor(_size)).withTabularFigures();
    p.setFont(scaledFont(style));
    p.setPen(fg);
    p.drawText(circle, Qt::AlignCenter, QString::number(_score));
}

QMMeter::QMMeter(const QString& label, int percent, std::optional<double> fraction, QWidget* parent)
    : QWidget(parent), _label(label), _percent(percent), _fraction(fraction)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(label + QLatin1Char(' ') + QString::number(percent) + QLatin1Char('%'));
    watchTheme(this);
}

double QMMeter::barValue(int percent, std::optional<double> fraction)
{
    return qBound(0.0, fraction ? *fraction : percent / 100.0, 1.0);
}

QMScoreTone QMMeter::toneFor(int percent, std::optional<double> fraction)
{
    return QMScoreToneColors::of(int(std::lround(barValue(percent, fraction) * 100)));
}

TextRuns QMMeter::headline() const
{
    const AppTheme& t = activeTheme();
    const TextStyle labelStyle =
        t.textTheme.labelSmall.withWeight(400).withColor(QMTagColorsOf::secondaryText(t));
    const TextStyle percentStyle =
        t.textTheme.labelSmall.withColor(t.colorScheme.onSurface).withTabularFigures();
    return TextRuns({{_label + QLatin1Char(' '), labelStyle},
                     {QString::number(_percent) + QLatin1Char('%'), percentStyle}});
}

QSize QMMeter::sizeHint() const
{
    const QSizeF text = headline().size(0, appTextScale(), 1);
    return {int(std::ceil(text.width())), heightForWidth(int(std::ceil(text.width())))};
}

int QMMeter::heightForWidth(int width) const
{
    const QSizeF text = headline().size(width, appTextScale(), meterMaxLines);
    return int(std::ceil(text.height())) + meterGap + meterBarHeight;
}

void QMMeter::paintEvent(QPaintEvent*)
{
    const AppTheme& t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextRuns runs = headline();
    runs.paint(p, QPointF(0, 0), width(), appTextScale(), meterMaxLines);
    const qreal textH = runs.size(width(), appTextScale(), meterMaxLines).height();
    const QRectF track(0, textH + meterGap, width(), meterBarHeight);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, meterBarRadius, meterBarRadius);
    p.fillPath(trackPath, progressTrackColor(t.colorScheme.brightness));
    const double v = value();
    if (v > 0) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(track.left(), track.top(), track.width() * v, track.height()),
                           meterBarRadius, meterBarRadius);
        p.fillPath(bar.intersected(trackPath), QMScoreToneColors::bar(tone()));
    }
}

} // namespace qm
