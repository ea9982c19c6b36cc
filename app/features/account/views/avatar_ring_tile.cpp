#include "app/features/account/views/avatar_ring_tile.h"

#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_control_paint.h"

#include <QPainter>

#include <cmath>

namespace qm {

namespace {
constexpr qreal kTileFocusWidth = 1.5;
constexpr qreal kTileSwatchBorder = 1;
} // namespace

AvatarRingTile::Content AvatarRingTile::avatar(QMAvatarInput input)
{
    Content content;
    content.side = input.size;
    content.avatar = std::move(input);
    return content;
}

AvatarRingTile::Content AvatarRingTile::colour(QColor colour, int side)
{
    Content content;
    content.swatch = colour;
    content.side = side;
    return content;
}

AvatarRingTile::AvatarRingTile(Content content, qreal ringWidth, QWidget* parent)
    : QMPressable(parent), _content(std::move(content)), _ringWidth(ringWidth)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    watchTheme(this);
}

void AvatarRingTile::setContent(Content content)
{
    _content = std::move(content);
    setFixedSize(sizeHint());
    update();
}

void AvatarRingTile::setSelected(bool selected)
{
    if (selected == _selected) return;
    _selected = selected;
    update();
}

void AvatarRingTile::setNewBadge(bool shown)
{
    if (shown == _newBadge) return;
    _newBadge = shown;
    update();
}

int AvatarRingTile::inner() const { return _content.side; }

QSize AvatarRingTile::sizeHint() const
{
    const int side = inner() + 2 * int(std::ceil(_ringWidth + ringGap));
    return {side, side};
}

void AvatarRingTile::activate()
{
    if (isEnabled() && _onPressed) _onPressed();
}

void AvatarRingTile::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    const qreal margin = std::ceil(_ringWidth + ringGap);
    const QRectF content = square.adjusted(margin, margin, -margin, -margin);

    if (_content.avatar) {
        QMAvatar::paint(painter, content, *_content.avatar, std::nullopt, theme.colorScheme.brightness);
    } else {
        painter.setPen(QPen(theme.colorScheme.outlineVariant, kTileSwatchBorder));
        painter.setBrush(_content.swatch);
        painter.drawEllipse(content.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (_selected) {
        const qreal inset = _ringWidth / 2;
        painter.setPen(QPen(theme.colorScheme.primary, _ringWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(square.adjusted(inset, inset, -inset, -inset));
    }
    if (keyboardFocus()) {
        painter.setPen(QPen(theme.colorScheme.onSurface, kTileFocusWidth, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(square.adjusted(1, 1, -1, -1));
    }
    if (_newBadge) paintNewPill(painter, QPointF(square.right(), square.top()), theme);
}

} // namespace qm
