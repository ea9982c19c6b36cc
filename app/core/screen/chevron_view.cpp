#include "app/core/screen/chevron_view.h"

#include "theme/app_theme.h"
#include "theme/theme_host.h"

#include <QPainter>
#include <QPainterPath>

namespace qm {

namespace {
// The chevron on a 24-unit grid: from (9, 6) to (15, 12) to (9, 18), 2 units wide.
constexpr qreal kGrid = 24;
constexpr qreal kStroke = 2;
} // namespace

ChevronView::ChevronView(QColor color, int size, QWidget* parent)
    : QWidget(parent), _color(color), _size(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size, size);
}

QSize ChevronView::sizeHint() const { return {_size, _size}; }

void ChevronView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = qreal(_size) / kGrid;
    QPainterPath path;
    path.moveTo(9 * unit, 6 * unit);
    path.lineTo(15 * unit, 12 * unit);
    path.lineTo(9 * unit, 18 * unit);
    const QColor color = _color.isValid() ? _color : activeTheme().colorScheme.onSurfaceVariant;
    painter.setPen(QPen(color, kStroke * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

} // namespace qm
