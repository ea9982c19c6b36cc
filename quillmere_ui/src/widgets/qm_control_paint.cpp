#include "widgets/qm_control_paint.h"

#include "theme/theme_host.h"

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
