#pragma once
// Text in several styles laid out as one paragraph, painted without any markup: each run keeps
// its text verbatim (server text included), with its own font and colour.
#include "theme/app_typography.h"

#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;
class QTextLayout;

namespace qm {

struct TextRun
{
    QString text;
    TextStyle style;
};

class TextRuns
{
public:
    TextRuns() = default;
    explicit TextRuns(QList<TextRun> runs) : _runs(std::move(runs)) {}

    const QList<TextRun>& runs() const { return _runs; }
    QString plainText() const;

    // Size of the paragraph at `scale` wrapped to `width` (no wrapping when width <= 0), with at
    // most `maxLines` lines (0: any).
    QSizeF size(qreal width, qreal scale, int maxLines = 0) const;
    // Paints the paragraph with its top-left at `topLeft`.
    void paint(QPainter& painter, const QPointF& topLeft, qreal width, qreal scale, int maxLines = 0) const;

private:
    void layOut(QTextLayout& layout, qreal width, qreal scale, int maxLines) const;
    QList<TextRun> _runs;
};

} // namespace qm
