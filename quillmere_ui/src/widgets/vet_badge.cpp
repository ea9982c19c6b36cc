#include "widgets/vet_badge.h"

#include "theme/theme_host.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qm {

namespace {
constexpr qreal vetPadH = 8;
constexpr qreal vetPadV = 4;
constexpr qreal vetIcon = 14;
constexpr qreal vetGap = 4;
constexpr qreal vetFillAlpha = 0.15;
} // namespace

std::optional<VetPill> VetBadge::pillFor(const QString& status, bool showAutoFlag)
{
    if (status == QLatin1String("SME_APPROVED"))
        return VetPill{QMIconKind::verified, QStringLiteral("Expert-verified"), QColor::fromRgba(0xFF1E9E5A)};
    if (status == QLatin1String("SME_REJECTED"))
        return VetPill{QMIconKind::block, QStringLiteral("Rejected"), QColor::fromRgba(0xFFD64545)};
    if (status == QLatin1String("AUTO_FLAGGED") && showAutoFlag)
        return VetPill{QMIconKind::flag, QStringLiteral("Flagged for review"), QColor::fromRgba(0xFFE0A100)};
    return std::nullopt;
}

VetBadge::VetBadge(const QString& status, bool showAutoFlag, QWidget* parent)
    : QWidget(parent), _pill(pillFor(status, showAutoFlag))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (_pill)
        setAccessibleName(_pill->label);
    else
        hide();
    watchTheme(this);
}

QFont VetBadge::labelFont() const
{
    TextStyle s = activeTheme().textTheme.labelMedium;
    s.size = 12;
    s.weight = 600;
    return scaledFont(s);
}

QSize VetBadge::sizeHint() const
{
    if (!_pill) return {0, 0};
    const QFontMetricsF fm(labelFont());
    const qreal w = vetPadH * 2 + vetIcon + vetGap + fm.horizontalAdvance(_pill->label);
    const qreal h = vetPadV * 2 + qMax(vetIcon, fm.height());
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void VetBadge::paintEvent(QPaintEvent*)
{
    if (!_pill) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(_pill->color, vetFillAlpha));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    paintIcon(p, _pill->icon, QRectF(vetPadH, (height() - vetIcon) / 2, vetIcon, vetIcon), _pill->color);
    p.setFont(labelFont());
    p.setPen(_pill->color);
    p.drawText(QRectF(vetPadH + vetIcon + vetGap, 0, width() - vetPadH * 2 - vetIcon - vetGap + 1, height()),
               Qt::AlignLeft | Qt::AlignVCenter, _pill->label);
}

} // namespace qm
