#include "app/features/account/views/avatar_choice_chip.h"

#include "theme/app_theme.h"
#include "theme/theme_host.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace qm {

namespace {

constexpr qreal kChipCheckGap = 6;
constexpr qreal kChipBadgeGap = 6;
constexpr qreal kChipFocusWidth = 2;
constexpr qreal kPillPaddingAcross = 5;
constexpr qreal kPillHeight = 15;
constexpr qreal kPillFontSize = 9.5;
const QString kNewWord = QStringLiteral("New");

QFont chipFont() { return scaledFont(activeTheme().textTheme.labelLarge); }

QFont pillFont()
{
    QFont font = activeTheme().textTheme.labelSmall.font(appTextScale());
    font.setPointSizeF(kPillFontSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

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

AvatarChoiceChip::AvatarChoiceChip(const QString& label, std::function<void()> onPressed, QWidget* parent)
    : QMPressable(parent), _label(label), _onPressed(std::move(onPressed))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    watchTheme(this);
}

void AvatarChoiceChip::setLabel(const QString& label)
{
    if (label == _label) return;
    _label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

void AvatarChoiceChip::setSelected(bool selected)
{
    if (selected == _selected) return;
    _selected = selected;
    updateGeometry(); // the check mark takes room
    update();
}

void AvatarChoiceChip::setActionChip(bool action)
{
    _action = action;
    update();
}

void AvatarChoiceChip::setNewBadge(bool shown)
{
    if (shown == _newBadge) return;
    _newBadge = shown;
    setAccessibleName(shown ? _label + QStringLiteral(", new") : _label);
    updateGeometry();
    update();
}

QSize AvatarChoiceChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    qreal width = metrics.horizontalAdvance(_label) + 2 * paddingAcross;
    if (_selected && !_action) width += metrics.height() + kChipCheckGap;
    if (_newBadge) width += newPillSize().width() + kChipBadgeGap;
    return {int(std::ceil(width)) + 2, height};
}

void AvatarChoiceChip::activate()
{
    if (isEnabled() && _onPressed) _onPressed();
}

void AvatarChoiceChip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) update();
    QMPressable::changeEvent(event);
}

void AvatarChoiceChip::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    const ColorScheme& scheme = theme.colorScheme;
    const bool on = _selected && !_action;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);

    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(on ? Qt::NoPen : QPen(scheme.outlineVariant, 1));
    painter.setBrush(on ? scheme.secondaryContainer : QColor(Qt::transparent));
    painter.drawRoundedRect(box, radius, radius);

    const QColor ink = on ? scheme.onSecondaryContainer : scheme.onSurfaceVariant;
    QFont font = chipFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    qreal x = box.left() + paddingAcross;
    if (on) {
        // A check mark before the label.
        const qreal mark = metrics.height() * 0.7;
        const QRectF area(x, box.center().y() - mark / 2, mark, mark);
        QPainterPath check;
        check.moveTo(area.left(), area.center().y());
        check.lineTo(area.left() + mark * 0.38, area.bottom() - mark * 0.12);
        check.lineTo(area.right(), area.top() + mark * 0.12);
        painter.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
        x += metrics.height() + kChipCheckGap - (metrics.height() - mark);
    }
    painter.setPen(ink);
    const qreal labelWidth = metrics.horizontalAdvance(_label);
    painter.drawText(QRectF(x, box.top(), labelWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     _label);
    if (_newBadge) {
        const QSizeF pill = newPillSize();
        const qreal right = x + labelWidth + kChipBadgeGap + pill.width();
        paintNewPill(painter, QPointF(right, box.center().y() - pill.height() / 2), theme);
    }
    if (keyboardFocus()) {
        painter.setPen(QPen(scheme.primary, kChipFocusWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 1, radius + 1);
    }
}

} // namespace qm
