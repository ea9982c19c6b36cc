#include "app/core/content/material_page_view.h"

#include <QPainter>
#include <QPalette>
#include <QSizePolicy>

#include <cmath>
#include <utility>

namespace qm {

namespace {

constexpr int kHintWidth = 595; // an A4 page's width in points
constexpr int kPageMargin = 8;
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kPaperEdge(0x00, 0x00, 0x00, 0x33);

} // namespace

MaterialPageView::MaterialPageView(MaterialPage page, QWidget* parent)
    : QWidget(parent), _page(std::move(page))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setObjectName(QStringLiteral("material-page-%1").arg(_page.pageNumber()));
    setAccessibleName(tr("Page %1").arg(_page.pageNumber()));
}

int MaterialPageView::heightForWidth(int width) const
{
    const int inner = std::max(1, width - 2 * kPageMargin);
    return int(std::ceil(inner / _page.aspectRatio())) + 2 * kPageMargin;
}

QSize MaterialPageView::sizeHint() const { return QSize(kHintWidth, heightForWidth(kHintWidth)); }

QRect MaterialPageView::pageRect() const
{
    const QRect area = rect().adjusted(kPageMargin, kPageMargin, -kPageMargin, -kPageMargin);
    if (area.isEmpty()) return {};
    const double ratio = _page.aspectRatio();
    int width = area.width();
    int height = int(std::floor(width / ratio));
    if (height > area.height()) {
        height = area.height();
        width = int(std::floor(height * ratio));
    }
    QRect box(0, 0, width, height);
    box.moveCenter(area.center());
    return box;
}

void MaterialPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect box = pageRect();
    if (box.isEmpty()) return;
    painter.fillRect(box, kPaper);
    const double scale = devicePixelRatioF();
    const QSize pixels(int(std::floor(box.width() * scale)), int(std::floor(box.height() * scale)));
    if (pixels != _renderedFor) {
        _rendered = _page.render(pixels);
        _renderedFor = pixels;
    }
    if (!_rendered.isNull()) {
        // Centred in the box; smaller than the box only when held to the resolution cap.
        const QSizeF shown = QSizeF(_rendered.size()) / scale;
        QRectF target(QPointF(0, 0), shown);
        target.moveCenter(QRectF(box).center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, _rendered);
    }
    painter.setPen(kPaperEdge);
    painter.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace qm
