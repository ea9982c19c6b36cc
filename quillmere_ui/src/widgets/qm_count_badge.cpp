#include "widgets/qm_count_badge.h"

#include "theme/theme_host.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qm {

namespace {
constexpr qreal badgeHeight = 16; // the toolkit's large badge
constexpr qreal badgePaddingH = 4;
// The toolkit's large badge: its top-start corner 4 px inside the child's end and 4 px above it.
constexpr int badgeOffset = 4;

class CountBubble final : public QWidget
{
public:
    CountBubble(QMCountBadge* owner) : QWidget(owner), _owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto text = _owner->shownText();
        if (!text) return;
        const AppTheme& t = activeTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(t.colorScheme.error);
        const QRectF box = QRectF(rect());
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setPen(t.colorScheme.onError);
        p.setFont(scaledFont(t.textTheme.labelSmall));
        p.drawText(box, Qt::AlignCenter, *text);
    }

private:
    QMCountBadge* _owner;
};
} // namespace

std::optional<QString> QMCountBadge::badgeText(int count, int max)
{
    if (count < 1) return std::nullopt;
    if (count > max) return QString::number(max) + QLatin1Char('+');
    return QString::number(count);
}

QMCountBadge::QMCountBadge(int count, QWidget* child, const QString& semanticLabel, int max, QWidget* parent)
    : QWidget(parent), _count(count), _max(max), _semanticLabel(semanticLabel), _child(child)
{
    if (_child) _child->setParent(this);
    _bubble = new CountBubble(this);
    setCount(count);
    watchTheme(this, [this] { place(); });
}

void QMCountBadge::setCount(int count)
{
    _count = count;
    const bool shown = badgeText(count, _max).has_value();
    _bubble->setVisible(shown);
    // One accessible node: the caller's label with the badge, the child's own alone without.
    setAccessibleName(shown ? _semanticLabel : QString());
    updateGeometry();
    place();
}

QSize QMCountBadge::bubbleSize() const
{
    const auto text = badgeText(_count, _max);
    if (!text) return {};
    const QFontMetricsF fm(scaledFont(activeTheme().textTheme.labelSmall));
    const qreal h = qMax(badgeHeight, fm.height());
    const qreal w = qMax(h, fm.horizontalAdvance(*text) + 2 * badgePaddingH);
    return {int(std::ceil(w)), int(std::ceil(h))};
}

QSize QMCountBadge::sizeHint() const
{
    const QSize b = bubbleSize();
    if (!_child) return b.isEmpty() ? QSize(0, 0) : b; // the bubble alone
    const QSize c = _child->sizeHint();
    if (b.isEmpty()) return c;
    // Room for the part of the bubble that stands out of the child.
    return {c.width() - badgeOffset + b.width(), c.height() + badgeOffset};
}

QSize QMCountBadge::minimumSizeHint() const { return sizeHint(); }

QRect QMCountBadge::bubbleRect() const { return badgeText(_count, _max) ? _bubble->geometry() : QRect(); }

void QMCountBadge::resizeEvent(QResizeEvent*) { place(); }

void QMCountBadge::place()
{
    const QSize b = bubbleSize();
    const int top = b.isEmpty() ? 0 : badgeOffset;
    if (_child) {
        // Given more height than it asks for (a bar's row), the child keeps its own height and
        // stands in the middle, and the bubble stays on its corner rather than at the top edge.
        const QSize c = _child->sizeHint();
        const int room = qMax(0, height() - top);
        const int childHeight = c.height() > 0 ? qMin(c.height(), room) : room;
        const int y = qMax(0, (height() - top - childHeight) / 2);
        _child->setGeometry(0, y + top, qMin(width(), c.width()), childHeight);
        if (!b.isEmpty())
            _bubble->setGeometry(_child->geometry().right() + 1 - badgeOffset, y, b.width(), b.height());
    } else if (!b.isEmpty()) {
        _bubble->setGeometry(0, 0, b.width(), b.height());
    }
    _bubble->raise();
    _bubble->update();
}

} // namespace qm
