#include "theme/qm_style.h"

#include "theme/app_colors.h"
#include "theme/theme_host.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>

namespace qm {

namespace {
constexpr qreal kHandleAlpha = 0.28;
constexpr qreal kHandleHoverAlpha = 0.45;
constexpr qreal kHandlePressedAlpha = 0.6;
constexpr qreal kTrackHoverAlpha = 0.06;
constexpr int kHandleEndGap = 2; // between the handle and the bar's ends

// The handle's rectangle along the whole bar (no arrow buttons): its length follows the share
// of the content in view, at least the least length, its place the slider's position.
QRect scrollHandle(const QStyleOptionSlider& bar)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const QRect r = bar.rect;
    const int length = horizontal ? r.width() : r.height();
    int handle = length;
    if (bar.maximum > bar.minimum) {
        const qint64 range = qint64(bar.maximum) - bar.minimum;
        const qint64 page = std::max(bar.pageStep, 1);
        handle = int(page * length / (range + page));
        handle = std::clamp(handle, std::min(QMStyle::kHandleLeast, length), length);
    }
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                      length - handle, bar.upsideDown);
    return horizontal ? QRect(r.x() + start, r.y(), handle, r.height())
                      : QRect(r.x(), r.y() + start, r.width(), handle);
}
} // namespace

QMStyle::QMStyle(QStyle* base) : QProxyStyle(base) {}

int QMStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
        return kHandleLeast;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect QMStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                              const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, sub, widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect r = bar->rect;
    const QRect handle = scrollHandle(*bar);
    QRect result;
    switch (sub) {
    case SC_ScrollBarGroove:
        result = r;
        break;
    case SC_ScrollBarSlider:
        result = handle;
        break;
    case SC_ScrollBarSubPage:
        result = horizontal ? QRect(r.left(), r.top(), handle.left() - r.left(), r.height())
                            : QRect(r.left(), r.top(), r.width(), handle.top() - r.top());
        break;
    case SC_ScrollBarAddPage:
        result = horizontal ? QRect(handle.right() + 1, r.top(), r.right() - handle.right(), r.height())
                            : QRect(r.left(), handle.bottom() + 1, r.width(), r.bottom() - handle.bottom());
        break;
    default: // no arrow buttons, no first / last buttons
        break;
    }
    return visualRect(bar->direction, r, result);
}

void QMStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QColor ink = activeTheme().colorScheme.onSurface;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const bool hovered = bar->state & State_MouseOver;
    const bool pressed = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (hovered || pressed) painter->fillRect(bar->rect, withAlpha(ink, kTrackHoverAlpha));
    if (bar->maximum > bar->minimum && (bar->subControls & SC_ScrollBarSlider)) {
        const int thickness = hovered || pressed ? kHandleHoverThickness : kHandleThickness;
        QRectF handle = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        // Centred across the bar, a little short of its ends.
        if (horizontal) {
            const qreal y = handle.center().y() - thickness / 2.0;
            handle = QRectF(handle.left() + kHandleEndGap, y, handle.width() - 2 * kHandleEndGap, thickness);
        } else {
            const qreal x = handle.center().x() - thickness / 2.0;
            handle = QRectF(x, handle.top() + kHandleEndGap, thickness, handle.height() - 2 * kHandleEndGap);
        }
        const qreal alpha = pressed ? kHandlePressedAlpha : hovered ? kHandleHoverAlpha : kHandleAlpha;
        painter->setBrush(withAlpha(ink, alpha));
        painter->drawRoundedRect(handle, thickness / 2.0, thickness / 2.0);
    }
    painter->restore();
}

void QMStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // The handle widens under the pointer, so the bar repaints as the pointer comes and goes.
    if (qobject_cast<QScrollBar*>(widget)) widget->setAttribute(Qt::WA_Hover);
}

} // namespace qm
