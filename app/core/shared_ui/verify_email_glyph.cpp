#include "app/core/shared_ui/verify_email_glyph.h"

#include "theme/theme_host.h"

#include <QPainter>
#include <QPainterPath>

namespace qm {

namespace {

// Drawn on the kit's 24-unit grid.
constexpr qreal kVerifyGlyphGrid = 24;
constexpr qreal kVerifyGlyphStroke = 2;
const QRectF kVerifyGlyphEnvelope(2.5, 5, 17, 13);
const QRectF kVerifyGlyphEnvelopeWide(2.5, 5, 19, 14);
constexpr qreal kVerifyGlyphEnvelopeRadius = 2;
constexpr qreal kVerifyGlyphDotRadius = 3.2;
const QPointF kVerifyGlyphDotCentre(20, 5.5);
const QRectF kVerifyGlyphLinkLeft(1.5, 8.5, 10, 7);
const QRectF kVerifyGlyphLinkRight(12.5, 8.5, 10, 7);
constexpr qreal kVerifyGlyphLinkRadius = 3.5;

void verifyGlyphEnvelope(QPainter& p, const QRectF& box)
{
    p.drawRoundedRect(box, kVerifyGlyphEnvelopeRadius, kVerifyGlyphEnvelopeRadius);
    QPainterPath flap;
    flap.moveTo(box.left() + 1, box.top() + 1.5);
    flap.lineTo(box.center().x(), box.top() + box.height() * 0.55);
    flap.lineTo(box.right() - 1, box.top() + 1.5);
    p.drawPath(flap);
}

void verifyGlyphMailRead(QPainter& p, const QColor& colour, const QColor& background)
{
    verifyGlyphEnvelope(p, kVerifyGlyphEnvelope);
    // A check in a disc that cuts into the envelope's corner.
    const QPointF centre(18.5, 17.5);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawEllipse(centre, 5.2, 5.2);
    p.setBrush(colour);
    p.drawEllipse(centre, 4.4, 4.4);
    p.restore();
    p.save();
    QPen tick(background.isValid() ? background : QColor(Qt::white), 1.6, Qt::SolidLine, Qt::RoundCap,
              Qt::RoundJoin);
    p.setPen(tick);
    QPainterPath mark;
    mark.moveTo(16.4, 17.6);
    mark.lineTo(18, 19.2);
    mark.lineTo(20.8, 16.2);
    p.drawPath(mark);
    p.restore();
}

void verifyGlyphMailUnread(QPainter& p, const QColor& colour)
{
    verifyGlyphEnvelope(p, kVerifyGlyphEnvelopeWide);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(kVerifyGlyphDotCentre, kVerifyGlyphDotRadius, kVerifyGlyphDotRadius);
    p.restore();
}

void verifyGlyphLinkOff(QPainter& p)
{
    p.drawRoundedRect(kVerifyGlyphLinkLeft, kVerifyGlyphLinkRadius, kVerifyGlyphLinkRadius);
    p.drawRoundedRect(kVerifyGlyphLinkRight, kVerifyGlyphLinkRadius, kVerifyGlyphLinkRadius);
    p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
}

} // namespace

GlyphColour fixedGlyphColour(QRgb rgb)
{
    return [rgb](const AppTheme&) { return QColor::fromRgba(rgb); };
}

VerifyEmailGlyph::VerifyEmailGlyph(VerifyEmailGlyphKind kind, qreal size, GlyphColour colour, QWidget* parent)
    : QWidget(parent), _kind(kind), _size(size), _colour(std::move(colour))
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, [this] { update(); });
}

VerifyEmailGlyph::VerifyEmailGlyph(QMIconKind kit, qreal size, GlyphColour colour, QWidget* parent)
    : VerifyEmailGlyph(VerifyEmailGlyphKind::kit, size, std::move(colour), parent)
{
    _kit = kit;
}

QSize VerifyEmailGlyph::sizeHint() const
{
    const int side = qRound(_size);
    return {side, side};
}

void VerifyEmailGlyph::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    const QColor colour = _colour ? _colour(theme) : theme.textTheme.bodyMedium.color;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    if (_kind == VerifyEmailGlyphKind::kit) {
        paintIcon(p, _kit, square, colour);
        return;
    }
    p.translate(square.topLeft());
    p.scale(side / kVerifyGlyphGrid, side / kVerifyGlyphGrid);
    p.setPen(QPen(colour, kVerifyGlyphStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QColor background = theme.scaffoldBackground;
    switch (_kind) {
    case VerifyEmailGlyphKind::mailRead:
        verifyGlyphMailRead(p, colour, background);
        break;
    case VerifyEmailGlyphKind::mailUnread:
        verifyGlyphMailUnread(p, colour);
        break;
    case VerifyEmailGlyphKind::linkOff:
        verifyGlyphLinkOff(p);
        break;
    case VerifyEmailGlyphKind::kit:
        break;
    }
}

} // namespace qm
