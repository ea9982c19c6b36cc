#pragma once
// MarkdownPlainText: question text as one paragraph of plain text in the medium body style
// (lists and previews), optionally limited to a number of lines with an ellipsis at the end.
// Not scaled by the reading scale.
#include "widgets/height_for_width_memo.h"

#include <QWidget>

#include <optional>

namespace qm {

class MarkdownPlainText : public QWidget
{
    Q_OBJECT
public:
    MarkdownPlainText(QString text, std::optional<int> lineLimit, QWidget* parent = nullptr);

    const QString& text() const { return _text; }
    // The lines shown at a width, the last one elided when the limit cuts the text.
    QStringList shownLines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont font_() const;
    qreal lineHeight() const;

    QString _text;
    std::optional<int> _lineLimit;
    mutable HeightForWidthMemo _heights; // until the theme or the text scale changes
};

} // namespace qm
