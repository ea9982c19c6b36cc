#include "app/features/review/widgets/projector_button.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_spinner.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qm {

namespace {

constexpr qreal kButtonRadius = 14;
constexpr qreal kButtonPadH = 28;
constexpr qreal kButtonGlyphGap = 10;
constexpr qreal kButtonOutlineWidth = 2;
constexpr qreal kButtonFocusRingWidth = 3;
constexpr qreal kButtonFocusRingGap = 3;
constexpr double kButtonDisabledOpacity = 0.38;
constexpr double kButtonHoverOverlay = 0.08;
constexpr qreal kButtonDefaultSpinnerSize = 24;
constexpr qreal kButtonDefaultSpinnerStroke = 2.5;
constexpr int kButtonLabelWeight = 600;

} // namespace

ProjectorButton::ProjectorButton(const QString& label, std::function<void()> onPressed,
                                 ProjectorButtonLook look, QWidget* parent)
    : QAbstractButton(parent),
      _onPressed(std::move(onPressed)),
      _look(look),
      _spinner(new QMSpinner(kButtonDefaultSpinnerSize, kButtonDefaultSpinnerStroke, this))
{
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _spinner->hide();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onPressed && !_busy) _onPressed();
    });
    refreshEnabled();
    watchTheme(this);
}

void ProjectorButton::setLabel(const QString& label)
{
    if (label == text()) return;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

void ProjectorButton::setOnPressed(std::function<void()> onPressed)
{
    _onPressed = std::move(onPressed);
    refreshEnabled();
}

void ProjectorButton::setBusy(bool busy)
{
    if (busy == _busy) return;
    _busy = busy;
    _spinner->setVisible(busy);
    refreshEnabled();
    update();
}

void ProjectorButton::setLeadingGlyph(ReviewGlyph glyph)
{
    _leading = glyph;
    updateGeometry();
    update();
}

void ProjectorButton::setTrailingGlyph(ReviewGlyph glyph)
{
    _trailing = glyph;
    updateGeometry();
    update();
}

void ProjectorButton::setAccent(std::optional<QColor> accent)
{
    _accent = std::move(accent);
    update();
}

void ProjectorButton::setMetrics(int height, qreal labelSize)
{
    _height = height;
    _labelSize = labelSize;
    updateGeometry();
    update();
}

void ProjectorButton::setSpinner(qreal size, qreal stroke)
{
    delete _spinner;
    _spinner = new QMSpinner(size, stroke, this);
    _spinner->setVisible(_busy);
    resizeEvent(nullptr);
}

void ProjectorButton::refreshEnabled() { setEnabled(bool(_onPressed) && !_busy); }

QFont ProjectorButton::labelFont() const
{
    TextStyle style = activeTheme().textTheme.labelLarge.withSize(_labelSize).withWeight(kButtonLabelWeight);
    return scaledFont(style);
}

qreal ProjectorButton::glyphSize() const { return std::round(_labelSize * 1.2); }

QSize ProjectorButton::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    qreal w = fm.horizontalAdvance(text());
    const int glyphs = int(_leading != ReviewGlyph::none) + int(_trailing != ReviewGlyph::none);
    w += glyphs * glyphSize();
    if (glyphs > 0 && !text().isEmpty()) w += glyphs * kButtonGlyphGap;
    const qreal padH = text().isEmpty() ? (_height - glyphSize()) / 2 : kButtonPadH;
    const int h = qMax(_height, int(std::ceil(fm.height() * appTextScale() + 16)));
    return {int(std::ceil(w + 2 * padH)), h};
}

QSize ProjectorButton::minimumSizeHint() const
{
    if (text().isEmpty()) return sizeHint();
    return {int(std::ceil(2 * kButtonPadH + glyphSize())), sizeHint().height()};
}

void ProjectorButton::resizeEvent(QResizeEvent*)
{
    const QSize s = _spinner->sizeHint();
    _spinner->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

void ProjectorButton::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
    update();
}

void ProjectorButton::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
}

void ProjectorButton::enterEvent(QEnterEvent* e)
{
    _hovered = true;
    QAbstractButton::enterEvent(e);
    update();
}

void ProjectorButton::leaveEvent(QEvent* e)
{
    _hovered = false;
    QAbstractButton::leaveEvent(e);
    update();
}

void ProjectorButton::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    const ColorScheme& cs = theme.colorScheme;
    QColor fill = Qt::transparent;
    QColor fg = cs.primary;
    QColor outline;
    switch (_look) {
    case ProjectorButtonLook::filled:
        fill = cs.primary;
        fg = cs.onPrimary;
        break;
    case ProjectorButtonLook::tonal:
        fill = cs.secondaryContainer;
        fg = cs.onSecondaryContainer;
        break;
    case ProjectorButtonLook::outlined:
        // Text on the page colour: the strongest contrast a projector keeps.
        outline = cs.outline;
        fg = cs.onSurface;
        break;
    case ProjectorButtonLook::text:
        fg = theme.isDark() ? cs.onSurface : cs.primary;
        break;
    }
    if (_accent) {
        fg = *_accent;
        if (_look == ProjectorButtonLook::outlined) outline = *_accent;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled() || _busy;
    if (!isEnabled() && !_busy) {
        fg.setAlphaF(float(kButtonDisabledOpacity));
        if (fill.alpha() > 0) fill.setAlphaF(float(fill.alphaF() * 0.5));
        if (outline.isValid()) outline.setAlphaF(float(kButtonDisabledOpacity));
    }
    // The focus ring stands outside the body, so it shows on every look.
    constexpr qreal inset = kButtonFocusRingGap + kButtonFocusRingWidth / 2;
    const QRectF body = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath shape;
    shape.addRoundedRect(body, kButtonRadius, kButtonRadius);
    if (fill.alpha() > 0) p.fillPath(shape, fill);
    if (enabled && (_hovered || isDown()))
        p.fillPath(shape, withAlpha(fg, kButtonHoverOverlay * (isDown() ? 2 : 1)));
    if (outline.isValid()) {
        p.setPen(QPen(outline, kButtonOutlineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body.adjusted(kButtonOutlineWidth / 2, kButtonOutlineWidth / 2,
                                        -kButtonOutlineWidth / 2, -kButtonOutlineWidth / 2),
                          kButtonRadius, kButtonRadius);
    }
    if (_keyboardFocus && hasFocus()) {
        p.setPen(QPen(cs.primary, kButtonFocusRingWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(kButtonFocusRingWidth / 2, kButtonFocusRingWidth / 2,
                                                  -kButtonFocusRingWidth / 2, -kButtonFocusRingWidth / 2),
                          kButtonRadius + kButtonFocusRingGap, kButtonRadius + kButtonFocusRingGap);
    }
    if (_busy) {
        _spinner->setColor(fg);
        return;
    }
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    const qreal g = glyphSize();
    const qreal leadW = _leading != ReviewGlyph::none ? g + (text().isEmpty() ? 0 : kButtonGlyphGap) : 0;
    const qreal trailW = _trailing != ReviewGlyph::none ? g + (text().isEmpty() ? 0 : kButtonGlyphGap) : 0;
    const qreal available = qMax<qreal>(0, width() - 2 * kButtonPadH - leadW - trailW);
    const QString label = fm.elidedText(text(), Qt::ElideRight, available);
    const qreal contentW = leadW + fm.horizontalAdvance(label) + trailW;
    qreal x = (width() - contentW) / 2;
    if (_leading != ReviewGlyph::none) {
        paintReviewGlyph(p, _leading, QRectF(x, (height() - g) / 2, g, g), fg);
        x += leadW;
    }
    p.setFont(font);
    p.setPen(fg);
    const qreal labelW = fm.horizontalAdvance(label);
    p.drawText(QRectF(x, 0, labelW + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
    x += labelW;
    if (_trailing != ReviewGlyph::none) {
        x += text().isEmpty() ? 0 : kButtonGlyphGap;
        paintReviewGlyph(p, _trailing, QRectF(x, (height() - g) / 2, g, g), fg);
    }
}

} // namespace qm
