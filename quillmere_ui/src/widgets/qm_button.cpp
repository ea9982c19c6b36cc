#include "widgets/qm_button.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/line_start.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_spinner.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qm {

namespace {
constexpr qreal buttonMinHeight = 40; // the toolkit's button height
constexpr qreal compactMinHeight = 32;
constexpr qreal buttonSpinnerStroke = 2.4;
constexpr qreal hoverOverlayAlpha = 0.08;
constexpr qreal pressedOverlayAlpha = 0.12;
constexpr qreal disabledFillAlpha = 0.12;
constexpr qreal disabledTextAlpha = 0.38;
// The large form.
constexpr qreal largePadH = 28;
constexpr qreal largePadV = 8;
constexpr qreal largeGap = 10;
constexpr qreal largeRadius = 14;
constexpr qreal largeOutlineWidth = 2;
constexpr qreal largeIconShare = 1.2; // of the label size
constexpr int largeLabelWeight = 600;
constexpr qreal largeSpinnerSize = 24;
constexpr qreal largeSpinnerStroke = 2.5;
constexpr qreal regularSpinnerSize = 18;

const ButtonStyle& styleFor(const AppTheme& t, QMButtonVariant v)
{
    switch (v) {
    case QMButtonVariant::primary:
        return t.filledButton;
    case QMButtonVariant::secondary:
        return t.outlinedButton;
    case QMButtonVariant::text:
        break;
    }
    return t.textButton;
}
} // namespace

QMButton::QMButton(const QString& label, std::function<void()> onPressed, QMButtonVariant variant,
                   QWidget* parent)
    : QAbstractButton(parent),
      _onPressed(std::move(onPressed)),
      _variant(variant),
      _spinner(new QMSpinner(regularSpinnerSize, buttonSpinnerStroke, this))
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _spinner->hide();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onPressed && !_busy) _onPressed();
    });
    refreshEnabled();
    watchTheme(this);
}

void QMButton::setLabel(const QString& label)
{
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

void QMButton::setOnPressed(std::function<void()> onPressed)
{
    _onPressed = std::move(onPressed);
    refreshEnabled();
}

void QMButton::setVariant(QMButtonVariant variant)
{
    _variant = variant;
    placeAgainstLine();
    updateGeometry();
    update();
}

void QMButton::setBusy(bool busy)
{
    if (_busy == busy) return;
    _busy = busy;
    placeSpinner();
    _spinner->setVisible(busy);
    refreshEnabled();
    update();
}

void QMButton::setIconKind(QMIconKind icon)
{
    _icon = icon;
    updateGeometry();
    update();
}

void QMButton::setColor(const QColor& color)
{
    _color = color;
    update();
}

void QMButton::setFullWidth(bool fullWidth)
{
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
}

void QMButton::setCompact(bool compact)
{
    _compact = compact;
    updateGeometry();
    update();
}

void QMButton::setFlushStart(bool flush)
{
    if (_flushChoice == flush) return;
    const bool was = flushStart();
    _flushChoice = flush;
    if (flushStart() == was) return;
    updateGeometry();
    update();
}

bool QMButton::flushStart() const { return _flushChoice.value_or(_leadsLine); }

void QMButton::setFlushEnd(bool flush)
{
    if (_flushEndChoice == flush) return;
    const int was = paddedSides();
    _flushEndChoice = flush;
    if (paddedSides() != was) updateGeometry();
    update();
}

void QMButton::placeAgainstLine()
{
    bool leads = false;
    bool ends = false;
    if (_variant == QMButtonVariant::text && !_large && !text().isEmpty()) {
        // Only a button kept to its own width: one stretched across its column stays centred.
        // Its width is read against the room it would take with both sides padded, so starting
        // or ending flush, and so narrower, never changes the answer.
        const Metrics m = metrics();
        const qreal padded = sizeHint().width() + (2 - paddedSides()) * m.padH;
        if (width() <= std::ceil(padded)) {
            leads = leadsItsLine(this);
            ends = !leads && endsItsLine(this);
        }
    }
    if (leads == _leadsLine && ends == _endsLine) return;
    const int was = paddedSides();
    _leadsLine = leads;
    _endsLine = ends;
    if (paddedSides() != was) updateGeometry();
    update();
}

void QMButton::setLarge(bool large)
{
    if (large == _large) return;
    _large = large;
    remakeSpinner();
    updateGeometry();
    update();
}

void QMButton::setLargeMetrics(int height, qreal labelSize)
{
    _largeHeight = height;
    _largeLabelSize = labelSize;
    updateGeometry();
    update();
}

void QMButton::setTonal(bool tonal)
{
    _tonal = tonal;
    update();
}

void QMButton::setTrailingIconKind(QMIconKind icon)
{
    _trailingIcon = icon;
    updateGeometry();
    update();
}

void QMButton::setDestructive(bool destructive)
{
    _destructive = destructive;
    markDestructive(this, destructive);
    update();
}

void QMButton::setOutlineColor(const QColor& color)
{
    _outlineColor = color;
    update();
}

void QMButton::remakeSpinner()
{
    delete _spinner;
    _spinner = _large ? new QMSpinner(largeSpinnerSize, largeSpinnerStroke, this)
                      : new QMSpinner(regularSpinnerSize, buttonSpinnerStroke, this);
    placeSpinner();
    _spinner->setVisible(_busy);
}

void QMButton::refreshEnabled()
{
    setEnabled(_onPressed && !_busy);
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QMButton::Metrics QMButton::metrics() const
{
    const ButtonStyle& s = styleFor(activeTheme(), _variant);
    if (_large) {
        const qreal icon = std::round(_largeLabelSize * largeIconShare);
        // Icons alone sit in a square.
        const qreal padH = text().isEmpty() ? (_largeHeight - icon) / 2 : largePadH;
        return {padH, largePadV, qreal(_largeHeight), icon, largeGap, largeRadius};
    }
    if (_compact) return {12, 4, compactMinHeight, 16, 4, s.radius == 8 ? 8.0 : 16.0};
    return {s.paddingH, s.paddingV, buttonMinHeight, 18, 8, s.radius};
}

QFont QMButton::labelFont() const
{
    const AppTheme& t = activeTheme();
    if (_large)
        return scaledFont(t.textTheme.labelLarge.withSize(_largeLabelSize).withWeight(largeLabelWeight));
    TextStyle style = _compact ? t.textTheme.labelMedium : t.textTheme.labelLarge;
    style.weight = styleFor(t, _variant).labelWeight;
    return scaledFont(style);
}

QSize QMButton::sizeHint() const
{
    const Metrics m = metrics();
    const QFontMetricsF fm(labelFont());
    qreal contentW = fm.horizontalAdvance(text());
    const qreal gap = _large && text().isEmpty() ? 0 : m.gap;
    if (_icon != QMIconKind::none) contentW += m.iconSize + gap;
    if (_trailingIcon != QMIconKind::none) contentW += m.iconSize + gap;
    const qreal contentH = qMax(fm.height(), m.iconSize);
    const qreal w = contentW + paddedSides() * m.padH;
    const qreal h = qMax(m.minHeight, contentH + 2 * m.padV);
    return {int(std::ceil(w)), int(std::ceil(h))};
}

QSize QMButton::minimumSizeHint() const
{
    const Metrics m = metrics();
    if (_large && text().isEmpty()) return sizeHint();
    return {int(std::ceil(paddedSides() * m.padH + m.iconSize)), sizeHint().height()};
}

void QMButton::paintEvent(QPaintEvent*)
{
    // A row around it may have changed without moving it (a widget shown before its holder).
    placeAgainstLine();
    const AppTheme& t = activeTheme();
    const ButtonStyle& s = styleFor(t, _variant);
    const Metrics m = metrics();
    const bool enabled = isEnabled();
    const QColor onSurface = t.colorScheme.onSurface;

    QColor fill = s.background;
    QColor fg = s.foreground;
    QColor outline = s.outline;
    const bool filled = _variant == QMButtonVariant::primary || _tonal;
    if (_tonal) {
        fill = t.colorScheme.secondaryContainer;
        fg = t.colorScheme.onSecondaryContainer;
        outline = QColor();
    }
    if (_destructive && !_color.isValid()) {
        if (filled) {
            // White on the lighter dark-theme red reads poorly: a filled button keeps the deeper red.
            fill = errorTextColor(Brightness::light);
            fg = QColor(Qt::white);
        } else {
            fg = errorTextColor(t.colorScheme.brightness);
            if (outline.isValid()) outline = fg;
        }
    }
    if (_color.isValid()) {
        if (filled)
            fill = _color;
        else
            fg = _color;
    }
    if (_outlineColor.isValid() && outline.isValid()) outline = _outlineColor;
    if (!enabled) {
        fg = withAlpha(onSurface, disabledTextAlpha);
        if (filled) fill = withAlpha(onSurface, disabledFillAlpha);
        if (outline.isValid()) outline = withAlpha(onSurface, disabledFillAlpha);
    }

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qMin(m.radius, box.height() / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    if (fill.alpha() > 0) p.fillPath(shape, fill);
    if (enabled && (_hovered || isDown()))
        p.fillPath(shape, withAlpha(fg, isDown() ? pressedOverlayAlpha : hoverOverlayAlpha));
    if (outline.isValid() && s.outlineWidth > 0) {
        // The large form's outline reads from across a room.
        p.setPen(QPen(outline, _large ? qMax(largeOutlineWidth, s.outlineWidth) : s.outlineWidth));
        p.drawPath(shape);
    }
    if (_keyboardFocus && hasFocus() && enabled) {
        p.setPen(QPen(QColor::fromRgba(colors::brandBlue), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }

    if (_busy) {
        _spinner->setColor(fg);
        return;
    }

    const QFont font = labelFont();
    const qreal gap = _large && text().isEmpty() ? 0 : m.gap;
    const qreal iconW = _icon != QMIconKind::none ? m.iconSize + gap : 0;
    const qreal trailW = _trailingIcon != QMIconKind::none ? m.iconSize + gap : 0;
    const qreal available = qMax<qreal>(0, width() - paddedSides() * m.padH - iconW - trailW);
    const ShownLabel& shown = shownLabel(font, available);
    const QString& label = shown.shown;
    const qreal labelW = shown.width;
    const qreal contentW = iconW + labelW + trailW;
    qreal x = flushStart() ? 0 : flushEnd() ? width() - contentW : (width() - contentW) / 2;
    if (_icon != QMIconKind::none) {
        paintIcon(p, _icon, QRectF(x, (height() - m.iconSize) / 2, m.iconSize, m.iconSize), fg);
        x += iconW;
    }
    p.setFont(font);
    p.setPen(fg);
    if (_trailingIcon == QMIconKind::none) {
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
        return;
    }
    p.drawText(QRectF(x, 0, labelW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    x += labelW + gap;
    paintIcon(p, _trailingIcon, QRectF(x, (height() - m.iconSize) / 2, m.iconSize, m.iconSize), fg);
}

const QMButton::ShownLabel& QMButton::shownLabel(const QFont& font, qreal available) const
{
    ShownLabel& c = _shownLabel;
    const QString now = text();
    if (c.available != available || c.text != now || c.font != font) {
        const QFontMetricsF fm(font);
        c.text = now;
        c.font = font;
        c.available = available;
        c.shown = fm.elidedText(now, Qt::ElideRight, available);
        c.width = fm.horizontalAdvance(c.shown);
    }
    return c;
}

void QMButton::placeSpinner()
{
    const int side = _large ? int(largeSpinnerSize) : _compact ? 16 : 18;
    _spinner->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

void QMButton::resizeEvent(QResizeEvent* e)
{
    placeSpinner();
    placeAgainstLine();
    QAbstractButton::resizeEvent(e);
}

// Its layouts place it anew: whether it leads its line may have changed.
void QMButton::moveEvent(QMoveEvent* e)
{
    placeAgainstLine();
    QAbstractButton::moveEvent(e);
}

void QMButton::showEvent(QShowEvent* e)
{
    placeAgainstLine();
    QAbstractButton::showEvent(e);
}

void QMButton::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ParentChange) placeAgainstLine();
    QAbstractButton::changeEvent(e);
}

void QMButton::enterEvent(QEnterEvent* e)
{
    _hovered = true;
    update();
    QAbstractButton::enterEvent(e);
}

void QMButton::leaveEvent(QEvent* e)
{
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void QMButton::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
    update();
}

void QMButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void QMButton::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
}

} // namespace qm
