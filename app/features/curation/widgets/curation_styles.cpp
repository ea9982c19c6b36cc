#include "app/features/curation/widgets/curation_styles.h"

#include "theme/qm_tag_colors.h"
#include "theme/theme_host.h"
#include "widgets/qm_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace qm {

QColor curationGreen() { return QColor::fromRgba(0xFF1E9E5A); }
QColor curationAmber() { return QColor::fromRgba(0xFFE0A100); }
QColor curationBlue() { return QColor::fromRgba(0xFF2F6FED); }

QColor curationSuccessInk(const AppTheme& theme)
{
    return QColor::fromRgba(theme.isDark() ? 0xFF5FD49A : 0xFF12663C);
}

QColor curationWarningInk(const AppTheme& theme)
{
    return QColor::fromRgba(theme.isDark() ? 0xFFF2C14E : 0xFF7A5600);
}

QColor curationMutedColor(const AppTheme& theme) { return QMTagColorsOf::secondaryText(theme); }

StyleOf curationStyle(TextStyle TextTheme::*member)
{
    return [member](const AppTheme& t) { return t.textTheme.*member; };
}

StyleOf curationMuted(TextStyle TextTheme::*member)
{
    return [member](const AppTheme& t) { return (t.textTheme.*member).withColor(curationMutedColor(t)); };
}

StyleOf curationInk(TextStyle TextTheme::*member, std::function<QColor(const AppTheme&)> ink)
{
    return [member, ink](const AppTheme& t) { return (t.textTheme.*member).withColor(ink(t)); };
}

StyleOf curationErrorStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.error); };
}

QMLabel* curationText(StyleOf style, const QString& key)
{
    auto* label = new QMLabel(QString(), std::move(style));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

void paintCurationTick(QPainter& p, CurationTickState state, const QRectF& box)
{
    const QColor green = curationGreen();
    switch (state) {
    case CurationTickState::whole:
        paintIcon(p, QMIconKind::checkCircleFilled, box, green);
        return;
    case CurationTickState::inherited: {
        QColor faded = green;
        faded.setAlphaF(0.6);
        paintIcon(p, QMIconKind::checkCircle, box, faded);
        return;
    }
    case CurationTickState::some: {
        // A ring with its left half filled.
        const qreal unit = box.width() / 24.0;
        const QRectF ring = box.adjusted(3 * unit, 3 * unit, -3 * unit, -3 * unit);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(green, 2 * unit));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        QPainterPath half;
        const QRectF inner = ring.adjusted(2 * unit, 2 * unit, -2 * unit, -2 * unit);
        half.moveTo(inner.center());
        half.arcTo(inner, 90, 180);
        half.closeSubpath();
        p.fillPath(half, green);
        p.restore();
        return;
    }
    case CurationTickState::none:
        break;
    }
    paintIcon(p, QMIconKind::radioEmpty, box, curationMutedColor(activeTheme()));
}

CurationTickIcon::CurationTickIcon(CurationTickState state, int size, QWidget* parent)
    : QWidget(parent), _state(state), _size(size)
{
    setFixedSize(size, size);
}

void CurationTickIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintCurationTick(p, _state, QRectF(rect()));
}

} // namespace qm
