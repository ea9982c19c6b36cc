#include "brand/quillmere_mark.h"

#include "brand/cubic_curve.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace qm {

namespace {
constexpr double markBox = 100.0;
constexpr double markShift = 3.0;
constexpr QPointF ringCentre(50, 50);
constexpr double ringRadius = 30;
constexpr QPointF dotCentre(81, 50);
// Qt's angles turn counter-clockwise on screen; the mark's start (45°, clockwise from the x axis
// with y down) is -45 here, and its sweep of 270° clockwise is -270.
constexpr double ringStartQt = -45;
constexpr double ringSweepQt = -270;
constexpr double drawnDotRadius = 6.5;
const QColor markBlue = QColor::fromRgba(0xFF2F6FED);

constexpr CurvedInterval arcCurve{0.0, 0.8148148148148148, CubicCurve(0.65, 0, 0.35, 1)};
constexpr CurvedInterval dotCurve{0.6296296296296297, 1.0, CubicCurve(0.34, 1.56, 0.64, 1)};

void strokeRing(QPainter& p, const QColor& color, double stroke, double fraction)
{
    QPainterPath ring;
    const QRectF box(ringCentre.x() - ringRadius, ringCentre.y() - ringRadius, 2 * ringRadius,
                     2 * ringRadius);
    ring.arcMoveTo(box, ringStartQt);
    ring.arcTo(box, ringStartQt, ringSweepQt * fraction);
    p.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ring);
}

void fillDot(QPainter& p, const QColor& color, double radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(dotCentre, radius, radius);
}
} // namespace

MarkWeights QuillmereMarkPainter::weightsFor(double s)
{
    if (s >= 180) return {11.5, 6.5};
    if (s >= 120) return {12, 6.8};
    if (s >= 60) return {12.5, 7};
    if (s >= 40) return {13, 7.4};
    if (s >= 24) return {14, 7.5};
    return {16, 8};
}

void QuillmereMarkPainter::applyDesignBox(QPainter& p, double s)
{
    p.scale(s / markBox, s / markBox);
    p.translate(-markShift, 0);
}

void QuillmereMarkPainter::paint(QPainter& p, const QSizeF& size) const
{
    const double s = qMin(size.width(), size.height());
    if (!(s > 0)) return;
    const MarkWeights w = weightsFor(s);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    applyDesignBox(p, s);
    strokeRing(p, _color, w.strokeWidth, 1.0);
    fillDot(p, _color, w.dotRadius);
    p.restore();
}

void QuillmereDrawPainter::paint(QPainter& p, const QSizeF& size) const
{
    const double s = qMin(size.width(), size.height());
    if (!(s > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QuillmereMarkPainter::applyDesignBox(p, s);
    if (_arc > 0) strokeRing(p, _color, QuillmereMarkPainter::weightsFor(s).strokeWidth, _arc);
    if (_dot > 0) fillDot(p, _color, _dot * drawnDotRadius);
    p.restore();
}

QuillmereMark::QuillmereMark(int size, QWidget* parent) : QWidget(parent), _size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Quillmere"));
}

void QuillmereMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QuillmereMarkPainter(markBlue).paint(p, QSizeF(size()));
}

QuillmereMarkDraw::QuillmereMarkDraw(int size, QWidget* parent)
    : QWidget(parent), _size(size), _controller(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Quillmere"));
    _controller->setStartValue(0);
    _controller->setEndValue(durationMs);
    _controller->setDuration(durationMs);
    connect(_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const int ms = v.toInt();
        const double arc = arcAt(ms), dot = dotAt(ms);
        if (arc == _arc && dot == _dot) return;
        _arc = arc;
        _dot = dot;
        update();
    });
    _controller->start(); // once; the drawing stays at its end state
}

double QuillmereMarkDraw::arcAt(int ms) { return arcCurve.at(double(ms) / durationMs); }
double QuillmereMarkDraw::dotAt(int ms) { return dotCurve.at(double(ms) / durationMs); }

void QuillmereMarkDraw::seek(int ms)
{
    _controller->stop();
    _arc = arcAt(ms);
    _dot = dotAt(ms);
    update();
}

void QuillmereMarkDraw::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QuillmereDrawPainter(markBlue, _arc, _dot).paint(p, QSizeF(size()));
}

QuillmereLoader::QuillmereLoader(int size, const QString& semanticsLabel, QWidget* parent)
    : QWidget(parent), _size(size), _controller(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(semanticsLabel);
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    _controller->setDuration(turnMs);
    _controller->setLoopCount(-1);
    connect(_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _turn = v.toDouble();
        update();
    });
}

QPointF QuillmereLoader::pivotFor(const QSizeF& size)
{
    // Alignment (-0.06, 0): the centre moved left by 3% of the width.
    return {size.width() / 2 * (1 - 0.06), size.height() / 2};
}

void QuillmereLoader::setTurn(double turn)
{
    _controller->stop();
    _turn = turn;
    update();
}

void QuillmereLoader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF pivot = pivotFor(QSizeF(size()));
    p.translate(pivot);
    p.rotate(_turn * 360.0); // clockwise on screen
    p.translate(-pivot);
    QuillmereMarkPainter(markBlue).paint(p, QSizeF(size()));
}

void QuillmereLoader::showEvent(QShowEvent*)
{
    if (_controller->state() != QAbstractAnimation::Running) _controller->start();
    // A live region: assistive technology announces the label when the loader appears.
    QAccessibleEvent event(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void QuillmereLoader::hideEvent(QHideEvent*) { _controller->stop(); }

} // namespace qm
