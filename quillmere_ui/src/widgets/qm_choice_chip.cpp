#include "widgets/qm_choice_chip.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_control_paint.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace qm {

namespace {
constexpr qreal kChipMarkShare = 0.7; // the tick's size against the label's line height
constexpr qreal kChipCountAlpha = 0.14;
} // namespace

QMChoiceChip::QMChoiceChip(const QString& label, std::function<void()> onPressed, QWidget* parent)
    : QAbstractButton(parent), _onPressed(std::move(onPressed))
{
    setCheckable(true);
    setText(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refreshName();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (auto onPressed = _onPressed) onPressed(); // the owner may rebuild the chip
    });
    connect(this, &QAbstractButton::toggled, this, [this] {
        updateGeometry(); // the tick takes room
        update();
    });
    watchTheme(this);
}

void QMChoiceChip::setLabel(const QString& label)
{
    if (label == text()) return;
    setText(label);
    refreshName();
    updateGeometry();
}

void QMChoiceChip::setSelected(bool selected) { setChecked(selected && _kind != QMChipKind::action); }

void QMChoiceChip::setKind(QMChipKind kind)
{
    _kind = kind;
    if (kind == QMChipKind::action) setChecked(false);
    setCheckable(kind != QMChipKind::action);
    updateGeometry();
    update();
}

void QMChoiceChip::setCount(std::optional<qint64> count)
{
    if (count == _count) return;
    _count = count;
    refreshName();
    updateGeometry();
    update();
}

void QMChoiceChip::setNewBadge(bool shown)
{
    if (shown == _newBadge) return;
    _newBadge = shown;
    refreshName();
    updateGeometry();
    update();
}

void QMChoiceChip::setOnDelete(std::function<void()> onDelete)
{
    _onDelete = std::move(onDelete);
    refreshName();
    updateGeometry();
    update();
}

void QMChoiceChip::refreshName()
{
    // With nothing to add, the name is the label itself (and follows setText).
    QString name;
    if (_count || _newBadge) {
        name = text();
        if (_count) name += QStringLiteral(", ") + QString::number(*_count);
        if (_newBadge) name += QStringLiteral(", new");
    }
    setAccessibleName(name);
    setAccessibleDescription(_onDelete ? QStringLiteral("Press Delete to remove") : QString());
}

QString QMChoiceChip::countText() const { return _count ? QString::number(*_count) : QString(); }

QFont QMChoiceChip::labelFont() const { return scaledFont(activeTheme().textTheme.labelLarge); }

QFont QMChoiceChip::countFont() const { return scaledFont(activeTheme().textTheme.labelMedium); }

QRect QMChoiceChip::deleteArea() const
{
    if (!_onDelete) return {};
    const ControlMetrics& m = activeTheme().controls;
    const QFontMetricsF metrics(labelFont());
    const int side = int(std::ceil(metrics.height()));
    return {width() - m.chipPaddingH / 2 - side, (height() - side) / 2, side, side};
}

void QMChoiceChip::setLeadingIcon(QMIconKind icon, std::optional<QMStatusTone> tone)
{
    if (icon == _leadingIcon && tone == _leadingTone) return;
    const bool resized = icon != _leadingIcon;
    _leadingIcon = icon;
    _leadingTone = tone;
    if (resized) updateGeometry();
    update();
}

QColor QMChoiceChip::leadingColor() const
{
    const ColorScheme& scheme = activeTheme().colorScheme;
    if (_leadingTone) return QMStatusToneColors::foreground(*_leadingTone, scheme.brightness);
    return inkColor();
}

QColor QMChoiceChip::inkColor() const
{
    const ColorScheme& scheme = activeTheme().colorScheme;
    const bool on = isChecked() && _kind != QMChipKind::action;
    return on ? scheme.onSecondaryContainer : scheme.onSurfaceVariant;
}

QSize QMChoiceChip::sizeHint() const
{
    const ControlMetrics& m = activeTheme().controls;
    const QFontMetricsF metrics(labelFont());
    qreal w = metrics.horizontalAdvance(text()) + 2 * m.chipPaddingH;
    if (isChecked() && _kind != QMChipKind::action) w += metrics.height() * kChipMarkShare + m.chipInnerGap;
    if (_leadingIcon != QMIconKind::none) w += metrics.height() * kChipMarkShare + m.chipInnerGap;
    if (_count)
        w += QFontMetricsF(countFont()).horizontalAdvance(countText()) + 2 * m.chipInnerGap + m.chipInnerGap;
    if (_newBadge) w += newPillSize().width() + m.chipInnerGap;
    if (_onDelete) w += metrics.height() + m.chipInnerGap - m.chipPaddingH / 2;
    const int h = std::max(m.chipHeight, int(std::ceil(metrics.height())) + 2 * m.chipInnerGap);
    return {int(std::ceil(w)) + 2, h};
}

void QMChoiceChip::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    const ColorScheme& scheme = theme.colorScheme;
    const ControlMetrics& m = theme.controls;
    const bool on = isChecked() && _kind != QMChipKind::action;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(m.disabledOpacity);

    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = std::min(m.chipRadius, box.height() / 2);
    QColor fill = on ? scheme.secondaryContainer : QColor(Qt::transparent);
    if (!on && (_hovered || isDown()) && isEnabled()) fill = scheme.surfaceContainerHigh;
    p.setPen(on ? Qt::NoPen : QPen(scheme.outlineVariant, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);

    const QColor ink = inkColor();
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    qreal x = box.left() + m.chipPaddingH;
    // Every chosen chip looks the same, a choice's as a filter's: the tint with its tick.
    if (on) {
        const qreal mark = metrics.height() * kChipMarkShare;
        paintCheckMark(p, QRectF(x, box.center().y() - mark / 2, mark, mark), ink);
        x += mark + m.chipInnerGap;
    }
    if (_leadingIcon != QMIconKind::none) {
        const qreal mark = metrics.height() * kChipMarkShare;
        const QRectF area(x, box.center().y() - mark / 2, mark, mark);
        // A tick is drawn as the filter chips draw theirs, not as the thinner icon.
        if (_leadingIcon == QMIconKind::check)
            paintCheckMark(p, area, leadingColor());
        else
            paintIcon(p, _leadingIcon, area, leadingColor());
        x += mark + m.chipInnerGap;
    }
    p.setFont(font);
    p.setPen(ink);
    const qreal labelWidth = metrics.horizontalAdvance(text());
    p.drawText(QRectF(x, box.top(), labelWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += labelWidth;
    if (_count) {
        const QFont cf = countFont();
        const QFontMetricsF cm(cf);
        const QString count = countText();
        x += m.chipInnerGap;
        const QRectF pill(x, box.center().y() - cm.height() / 2,
                          cm.horizontalAdvance(count) + 2 * m.chipInnerGap, cm.height());
        QColor tint = ink;
        tint.setAlphaF(kChipCountAlpha);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        p.setFont(cf);
        p.setPen(ink);
        p.drawText(pill, Qt::AlignCenter, count);
        x = pill.right();
    }
    if (_newBadge) {
        const QSizeF pill = newPillSize();
        x += m.chipInnerGap + pill.width();
        paintNewPill(p, QPointF(x, box.center().y() - pill.height() / 2), theme);
    }
    if (_onDelete) {
        const QRectF area = deleteArea();
        const qreal inset = area.width() * 0.3;
        paintCross(p, area.adjusted(inset, inset, -inset, -inset), ink);
    }
    if (_keyboardFocus && hasFocus()) paintFocusRing(p, QRectF(rect()), radius + 1);
}

void QMChoiceChip::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (isEnabled()) click();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (_onDelete && isEnabled()) {
            auto onDelete = _onDelete; // the owner may delete the chip
            onDelete();
            return;
        }
        break;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(e);
}

void QMChoiceChip::mouseReleaseEvent(QMouseEvent* e)
{
    if (_onDelete && e->button() == Qt::LeftButton && deleteArea().contains(e->position().toPoint())) {
        setDown(false);
        auto onDelete = _onDelete;
        onDelete();
        return;
    }
    QAbstractButton::mouseReleaseEvent(e);
}

void QMChoiceChip::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
    update();
}

void QMChoiceChip::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
}

void QMChoiceChip::enterEvent(QEnterEvent* e)
{
    _hovered = true;
    QAbstractButton::enterEvent(e);
    update();
}

void QMChoiceChip::leaveEvent(QEvent* e)
{
    _hovered = false;
    QAbstractButton::leaveEvent(e);
    update();
}

void QMChoiceChip::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) update();
    QAbstractButton::changeEvent(e);
}

} // namespace qm
