#include "app/core/markdown/markdown_plain_text.h"

#include "theme/theme_host.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace qm {

namespace {
constexpr int kPreferredWidth = 360;
} // namespace

MarkdownPlainText::MarkdownPlainText(QString text, std::optional<int> lineLimit, QWidget* parent)
    : QWidget(parent), _text(std::move(text)), _lineLimit(lineLimit)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(_text);
    watchTheme(this, [this] { _heights.clear(); });
}

QFont MarkdownPlainText::font_() const { return scaledFont(activeTheme().textTheme.bodyMedium); }

qreal MarkdownPlainText::lineHeight() const
{
    return activeTheme().textTheme.bodyMedium.lineHeightPixels(appTextScale());
}

QStringList MarkdownPlainText::shownLines(int width) const
{
    QStringList lines;
    if (_text.isEmpty()) return lines;
    const QFont f = font_();
    QTextLayout layout(_text, f);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> ranges;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(qMax(1, width));
        ranges.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    const int limit = _lineLimit && *_lineLimit > 0 ? *_lineLimit : int(ranges.size());
    const QFontMetricsF fm(f);
    for (int i = 0; i < int(ranges.size()) && i < limit; ++i) {
        const auto [start, length] = ranges[std::size_t(i)];
        if (i == limit - 1 && i < int(ranges.size()) - 1) {
            // The rest of the text on the last line, cut with an ellipsis.
            const QString rest = _text.mid(start) + QStringLiteral("\u2026");
            QString elided = fm.elidedText(_text.mid(start), Qt::ElideRight, qMax(1, width));
            if (elided == _text.mid(start)) elided = rest;
            lines << elided;
        } else {
            lines << _text.mid(start, length).trimmed();
        }
    }
    return lines;
}

int MarkdownPlainText::heightForWidth(int width) const
{
    if (const auto known = _heights.find(width)) return *known;
    const int height = int(std::ceil(shownLines(width).size() * lineHeight()));
    _heights.store(width, height);
    return height;
}

QSize MarkdownPlainText::sizeHint() const
{
    const int ideal = int(std::ceil(QFontMetricsF(font_()).horizontalAdvance(_text)));
    const int w = qMin(qMax(ideal, 1), kPreferredWidth);
    return {w, heightForWidth(w)};
}

QSize MarkdownPlainText::minimumSizeHint() const { return {0, int(std::ceil(lineHeight()))}; }

void MarkdownPlainText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFont f = font_();
    p.setFont(f);
    p.setPen(activeTheme().textTheme.bodyMedium.color);
    const QFontMetricsF fm(f);
    const qreal lh = lineHeight();
    const qreal baselineOffset = (lh - fm.height()) / 2 + fm.ascent();
    qreal y = 0;
    for (const QString& line : shownLines(width())) {
        p.drawText(QPointF(0, y + baselineOffset), line);
        y += lh;
    }
}

} // namespace qm
