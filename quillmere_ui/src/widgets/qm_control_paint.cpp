#include "widgets/qm_control_paint.h"

#include "mascot/reduced_motion.h"
#include "theme/theme_host.h"
#include "widgets/quiet_fill.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <QWidget>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace qm {

namespace {

constexpr qreal kPillPaddingAcross = 5;
constexpr qreal kPillHeight = 15;
constexpr qreal kPillFontSize = 9.5;
constexpr qreal kMarkBorder = 2;
constexpr qreal kBoxRadius = 3;
constexpr qreal kRadioDot = 0.5; // of the ring's inner size
const QString kNewWord = QStringLiteral("New");

QFont pillFont()
{
    QFont font = activeTheme().textTheme.labelSmall.font(appTextScale());
    font.setPointSizeF(kPillFontSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius)
{
    const AppTheme& theme = activeTheme();
    const qreal w = theme.controls.focusRingWidth;
    painter.save();
    painter.setOpacity(1);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The focused-field blue: it stands out on light and dark pages alike.
    painter.setPen(QPen(theme.input.focusedBorder, w));
    const QRectF ring = box.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    painter.drawRoundedRect(ring, radius, radius);
    painter.restore();
}

void paintCheckMark(QPainter& painter, const QRectF& area, const QColor& ink, qreal width)
{
    QPainterPath check;
    check.moveTo(area.left(), area.center().y());
    check.lineTo(area.left() + area.width() * 0.38, area.bottom() - area.height() * 0.12);
    check.lineTo(area.right(), area.top() + area.height() * 0.12);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
    painter.restore();
}

void paintCross(QPainter& painter, const QRectF& area, const QColor& ink, qreal width)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(area.topLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomLeft());
    painter.restore();
}

void paintCheckBox(QPainter& painter, const QRectF& area, bool checked)
{
    const ColorScheme& scheme = activeTheme().colorScheme;
    const QRectF inner = area.adjusted(1, 1, -1, -1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(checked ? Qt::NoPen : QPen(scheme.onSurfaceVariant, kMarkBorder));
    painter.setBrush(checked ? scheme.primary : QColor(Qt::transparent));
    painter.drawRoundedRect(inner, kBoxRadius, kBoxRadius);
    painter.restore();
    if (checked) {
        const qreal inset = inner.width() * 0.22;
        paintCheckMark(painter, inner.adjusted(inset, inset, -inset, -inset), scheme.onPrimary, kMarkBorder);
    }
}

void paintRadioMark(QPainter& painter, const QRectF& area, bool checked)
{
    const ColorScheme& scheme = activeTheme().colorScheme;
    const QRectF inner = area.adjusted(1, 1, -1, -1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(checked ? scheme.primary : scheme.onSurfaceVariant, kMarkBorder));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(inner);
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.primary);
        const qreal r = inner.width() * kRadioDot / 2;
        painter.drawEllipse(inner.center(), r, r);
    }
    painter.restore();
}

QSizeF newPillSize()
{
    const QFontMetricsF metrics(pillFont());
    return {metrics.horizontalAdvance(kNewWord) + 2 * kPillPaddingAcross, kPillHeight};
}

void paintNewPill(QPainter& painter, const QPointF& topRight, const AppTheme& theme)
{
    const QSizeF size = newPillSize();
    const QRectF box(topRight.x() - size.width(), topRight.y(), size.width(), size.height());
    const bool dark = theme.isDark();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor(0xFF1F6B45) : QColor(0xFFD7F2E3));
    painter.drawRoundedRect(box, size.height() / 2, size.height() / 2);
    painter.setPen(dark ? QColor(0xFFBFF0D4) : QColor(0xFF12663C));
    painter.setFont(pillFont());
    painter.drawText(box, Qt::AlignCenter, kNewWord);
    painter.restore();
}

} // namespace qm

namespace qm {

namespace {
constexpr qreal kFloatedLabelSize = 12;
constexpr qreal kLabelGapPadding = 4;

TextStyle floatedLabelStyle(const AppTheme& t)
{
    return t.textTheme.bodySmall.withSize(kFloatedLabelSize).withLineHeight(0);
}
TextStyle restingLabelStyle(const AppTheme& t) { return t.textTheme.bodyLarge.withLineHeight(0); }
} // namespace

qreal outlinedFieldFloatedLabelHeight()
{
    return QFontMetricsF(scaledFont(floatedLabelStyle(activeTheme()))).height();
}

qreal outlinedFieldFooterLineHeight()
{
    return QFontMetricsF(scaledFont(activeTheme().textTheme.bodySmall)).height();
}

qreal outlinedFieldCounterWidth(const QString& counter)
{
    if (counter.isEmpty()) return 0;
    return QFontMetricsF(scaledFont(activeTheme().textTheme.bodySmall)).horizontalAdvance(counter) +
           2 * kLabelGapPadding;
}

qreal outlinedFieldFooterHeight(const QString& text, qreal width)
{
    const QFontMetricsF efm(scaledFont(activeTheme().textTheme.bodySmall));
    if (text.isEmpty() || width <= 0) return efm.height();
    return std::max(efm.height(),
                    efm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height());
}

void paintOutlinedField(QPainter& p, const OutlinedField& f)
{
    const AppTheme& t = activeTheme();
    const InputStyle& in = t.input;
    QColor border = in.border;
    qreal borderW = in.borderWidth;
    if (f.error) {
        border = in.errorBorder;
        borderW = in.errorBorderWidth;
    }
    if (f.focused && !f.readOnly) {
        border = f.error ? in.errorBorder : in.focusedBorder;
        borderW = in.focusedBorderWidth;
    }
    const bool quiet = !f.enabled || f.readOnly;
    if (!f.enabled || (f.readOnly && !f.error)) border = withAlpha(t.colorScheme.onSurface, 0.12);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = f.box;
    QPainterPath shape;
    shape.addRoundedRect(box, in.radius, in.radius);
    if (in.filled) p.fillPath(shape, quiet ? quietFill(t) : in.fill);

    // The label interpolates between its resting place and the border; the border opens under it.
    const TextStyle rest = restingLabelStyle(t), floated = floatedLabelStyle(t);
    const QFont restFont = scaledFont(rest);
    const qreal px = rest.size + (floated.size - rest.size) * f.floated;
    QFont labelFont = restFont;
    labelFont.setPointSizeF(restFont.pointSizeF() * px / rest.size);
    const QFontMetricsF lfm(labelFont);
    const qreal labelW = lfm.horizontalAdvance(f.label);
    const qreal labelCenterY = f.restY + (box.top() - f.restY) * f.floated;
    const qreal labelX =
        box.left() + in.paddingH + f.restIndent * (1 - f.floated) - (kLabelGapPadding * f.floated);

    p.save();
    if (f.floated > 0.01 && !f.label.isEmpty()) {
        QPainterPath gap;
        gap.addRect(QRectF(labelX, box.top() - borderW - 1,
                           (qMin(labelW, f.labelWidth) + 2 * kLabelGapPadding) * f.floated, borderW + 2));
        QPainterPath clip;
        clip.addRect(box.adjusted(-4, -4, 4, 4));
        p.setClipPath(clip.subtracted(gap));
    }
    p.setPen(QPen(border, borderW));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();

    QColor labelColor = QMTagColorsOf::secondaryText(t);
    if (f.focused && !f.readOnly)
        labelColor = f.error ? in.errorBorder : in.focusedBorder;
    else if (f.error)
        labelColor = in.errorBorder;
    if (!f.enabled) labelColor = withAlpha(t.colorScheme.onSurface, 0.38);
    p.setFont(labelFont);
    p.setPen(labelColor);
    const QString shownLabel = lfm.elidedText(f.label, Qt::ElideRight, qMax<qreal>(0, f.labelWidth));
    p.drawText(QRectF(labelX + kLabelGapPadding * f.floated, labelCenterY - lfm.height() / 2, f.labelWidth,
                      lfm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, shownLabel);

    if (!f.footer.isEmpty()) {
        const QFont ef = scaledFont(t.textTheme.bodySmall);
        const QFontMetricsF efm(ef);
        p.setFont(ef);
        qreal textRight = f.footer.right();
        const Qt::Alignment vertical = f.footerWraps ? Qt::AlignTop : Qt::AlignVCenter;
        if (!f.counter.isEmpty()) {
            const qreal cw = efm.horizontalAdvance(f.counter);
            p.setPen(f.counterOver ? in.errorBorder : QMTagColorsOf::secondaryText(t));
            p.drawText(QRectF(f.footer.right() - cw, f.footer.top(), cw, efm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, f.counter);
            textRight -= cw + 2 * kLabelGapPadding;
        }
        if (!f.footerText.isEmpty()) {
            p.setPen(f.error ? in.errorBorder : QMTagColorsOf::secondaryText(t));
            const qreal w = qMax<qreal>(0, textRight - f.footer.left());
            const QRectF area(f.footer.left(), f.footer.top(), w, f.footer.height());
            if (f.footerWraps)
                p.drawText(area, Qt::AlignLeft | vertical | Qt::TextWordWrap, f.footerText);
            else
                p.drawText(area, Qt::AlignLeft | vertical, efm.elidedText(f.footerText, Qt::ElideRight, w));
        }
    }
    p.restore();
}

} // namespace qm

namespace qm {

namespace {
constexpr qreal kCountPillAlpha = 0.14;
} // namespace

qreal countPillWidth(qint64 count)
{
    const QFontMetricsF cm(scaledFont(activeTheme().textTheme.labelSmall));
    return cm.horizontalAdvance(QString::number(count)) + 2 * activeTheme().controls.chipInnerGap;
}

void paintCountPill(QPainter& p, qreal left, qreal centreY, qint64 count, const QColor& ink)
{
    const QFont cf = scaledFont(activeTheme().textTheme.labelSmall);
    const QFontMetricsF cm(cf);
    const QRectF pill(left, centreY - cm.height() / 2, countPillWidth(count), cm.height());
    QColor tint = ink;
    tint.setAlphaF(kCountPillAlpha);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    p.setFont(cf);
    p.setPen(ink);
    p.drawText(pill, Qt::AlignCenter, QString::number(count));
    p.restore();
}

QString withCountName(const QString& label, std::optional<qint64> count)
{
    return count ? label + QStringLiteral(", ") + QString::number(*count) : label;
}

namespace {
constexpr int kLabelFloatMs = 150;
} // namespace

FloatingLabelMotion::FloatingLabelMotion(QWidget* field)
    : _field(field), _animation(new QVariantAnimation(field))
{
    _animation->setDuration(kLabelFloatMs);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(_animation, &QVariantAnimation::valueChanged, field, [this](const QVariant& v) {
        _value = v.toReal();
        _field->update();
    });
}

void FloatingLabelMotion::setAt(bool floated)
{
    _animation->stop();
    _value = floated ? 1 : 0;
    _field->update();
}

void FloatingLabelMotion::moveTo(bool floated)
{
    const qreal target = floated ? 1 : 0;
    // Where the label is heading: the end of a run under way (which may not have moved it yet, when
    // focus comes and goes within one frame), else where it is.
    const bool running = _animation->state() == QAbstractAnimation::Running;
    const qreal heading = running ? _animation->endValue().toReal() : _value;
    if (qFuzzyCompare(heading + 1, target + 1)) return;
    // Nothing to watch, no motion wanted, or already there with a run to undo: take the end state
    // at once.
    if (!_field->isVisible() || resolveReducedMotion({}) || qFuzzyCompare(_value + 1, target + 1)) {
        setAt(floated);
        return;
    }
    _animation->stop();
    _animation->setStartValue(_value);
    _animation->setEndValue(target);
    _animation->start();
}

} // namespace qm
