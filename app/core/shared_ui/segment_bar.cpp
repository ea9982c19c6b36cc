#include "app/core/shared_ui/segment_bar.h"

#include "theme/theme_host.h"

#include <QPainter>
#include <QPainterPath>

namespace qm {

namespace {

constexpr int kSegmentBarMinWidth = 40;

} // namespace

SegmentBar::SegmentBar(int height, std::vector<Segment> segments, QWidget* parent)
    : QWidget(parent), _height(height), _segments(std::move(segments))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    watchTheme(this);
}

QSize SegmentBar::sizeHint() const { return {kSegmentBarMinWidth * 4, _height}; }

QSize SegmentBar::minimumSizeHint() const { return {kSegmentBarMinWidth, _height}; }

void SegmentBar::paintEvent(QPaintEvent*)
{
    qint64 total = 0;
    for (const auto& s : _segments)
        if (s.value > 0) total += s.value;
    if (total <= 0) return;
    const AppTheme& t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, (height() - _height) / 2.0, width(), _height);
    QPainterPath clip;
    clip.addRoundedRect(bar, _height / 2.0, _height / 2.0);
    p.setClipPath(clip);
    qreal left = bar.left();
    for (const auto& s : _segments) {
        if (s.value <= 0) continue;
        const qreal w = bar.width() * qreal(s.value) / qreal(total);
        p.fillRect(QRectF(left, bar.top(), w, bar.height()), s.color(t));
        left += w;
    }
}

} // namespace qm
