#include "widgets/text_runs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace qm {

namespace {
constexpr qreal unboundedLineWidth = 1e6;
} // namespace

QString TextRuns::plainText() const
{
    QString all;
    for (const TextRun& r : _runs)
        all += r.text;
    return all;
}

void TextRuns::layOut(QTextLayout& layout, qreal width, qreal scale, int maxLines) const
{
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    qreal lineHeight = 0;
    for (const TextRun& r : _runs) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = int(r.text.size());
        range.format.setFont(r.style.font(scale));
        range.format.setForeground(r.style.color);
        formats.append(range);
        start += int(r.text.size());
        lineHeight = qMax(lineHeight, r.style.lineHeightPixels(scale));
    }
    layout.setText(plainText());
    if (!_runs.isEmpty()) layout.setFont(_runs.first().style.font(scale));
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    int lines = 0;
    while (maxLines <= 0 || lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width > 0 ? width : unboundedLineWidth); // lays the line out
        const qreal h = qMax(lineHeight, line.height());
        line.setPosition(QPointF(0, y + (h - line.height()) / 2));
        y += h;
        ++lines;
    }
    layout.endLayout();
}

QSizeF TextRuns::size(qreal width, qreal scale, int maxLines) const
{
    QTextLayout layout;
    layOut(layout, width, scale, maxLines);
    qreal w = 0, h = 0;
    qreal lineHeight = 0;
    for (const TextRun& r : _runs)
        lineHeight = qMax(lineHeight, r.style.lineHeightPixels(scale));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        w = qMax(w, line.naturalTextWidth());
        h += qMax(lineHeight, line.height());
    }
    return {std::ceil(w), std::ceil(h)};
}

void TextRuns::paint(QPainter& painter, const QPointF& topLeft, qreal width, qreal scale, int maxLines) const
{
    QTextLayout layout;
    layOut(layout, width, scale, maxLines);
    layout.draw(&painter, topLeft);
}

} // namespace qm
