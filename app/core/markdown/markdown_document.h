#pragma once
// Question markdown as a QTextDocument: our inline syntaxes (math, underline, cloze gap) found on
// each block's inline text, then md4c in the GitHub dialect (raw HTML and md4c's own math off),
// built block by block through QTextCursor. Server text is never read as HTML.
//
//   auto doc = qm::MarkdownDocument::build(text, gap, qm::MarkdownStyle::fromTheme(theme, 1.0));
//   doc->document().setTextWidth(width);
//   doc->document().drawContents(&painter);
//
// Inline math (60 characters or fewer) and the cloze gap are painted objects on the baseline of
// their line. Display math, longer inline math and images are blocks of their own whose object
// character reserves the space of a widget the view places there (`blockSize` gives it):
// a horizontal scroller, a question figure or an icon. Links are styled and carry no address,
// so nothing happens on a click; web images are never fetched.
#include "app/core/markdown/markdown_inline_syntaxes.h"
#include "platform/math/math_formula.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AppTheme;
class MarkdownObjectPainter;

struct MarkdownStyle
{
    QFont font;           // body text at its final size (app and reading scales included)
    qreal pixelSize = 14; // the body's size in logical pixels
    qreal lineHeight = 1.4;
    QColor text, secondaryText, link, codeBackground, rule;
    QColor gapFill, gapText, gapBorder;

    // The theme's medium body style, times `scale`.
    static MarkdownStyle fromTheme(const AppTheme& theme, qreal scale);
};

// The inline geometry of a painted object: its size and where its baseline falls inside it,
// for a line whose object character carries a font with half x-height `halfX` (the text
// layout centres objects on the line's x-height).
struct InlineObjectGeometry
{
    qreal width = 0, height = 0, baseline = 0;
    static InlineObjectGeometry forContent(qreal width, qreal ascent, qreal descent, qreal halfX);
};

enum class MarkdownSlotKind {
    inlineMath,    // painted in the line
    clozeGap,      // painted in the line
    scrollingMath, // a block: display style, or an inline expression over the length limit
    figure,        // a block: an "asset:" image
    image,         // a block: any other image (not shown)
};

struct MarkdownSlot
{
    MarkdownSlotKind kind = MarkdownSlotKind::inlineMath;
    int position = -1; // of its object character in the document
    QString text;      // TeX source or gap label
    math::MathStyle mathStyle = math::MathStyle::Text;
    std::optional<math::MathFormula> formula;
    QFont font;    // the text font at its place
    QColor colour; // the text colour at its place
    // Images: the address (without a size ending), asset id, label, width and height.
    QString address;
    std::optional<QString> assetId;
    QString label;
    std::optional<int> width, height;
    // Inline objects: their geometry, fixed when the object is placed.
    std::optional<InlineObjectGeometry> geometry;
    // Inline objects: the punctuation written right after them ("$v$." or "____,"), drawn as
    // part of the object in the text's font and colour, so a line never breaks between the two
    // (the text layout may break after any object).
    QString trailing;
    QFont trailingFont;
    QColor trailingColour;
};

class MarkdownDocument
{
public:
    // Inline expressions longer than this scroll in a block of their own.
    static constexpr int inlineMathLimit = 60;
    // The colour of math that does not parse (shown as its source, in italics).
    static constexpr QRgb mathErrorColour = 0xFFD64545;

    ~MarkdownDocument();
    MarkdownDocument(const MarkdownDocument&) = delete;
    MarkdownDocument& operator=(const MarkdownDocument&) = delete;

    // `text` is the markdown source with prose maths already unwrapped; asset references
    // of its images are checked against it.
    static std::unique_ptr<MarkdownDocument> build(const QString& text, std::optional<int> clozeGap,
                                                   const MarkdownStyle& style);

    QTextDocument& document() { return *_document; }
    const QTextDocument& document() const { return *_document; }
    const std::vector<MarkdownSlot>& slots() const { return _slots; }
    const MarkdownStyle& style() const { return _style; }
    // The slot of the highlighted gap, or -1.
    int gapSlot() const;

    // The size a block slot's widget takes at the given width; the view sets it. Without it a
    // block slot is one line high.
    std::function<QSizeF(int slot, qreal width)> blockSize;
    // Where a slot's object stands once the document is laid out (document coordinates).
    QRectF slotRect(int slot) const;

    // Object types and the property that holds the slot index.
    static constexpr int inlineObjectType = QTextFormat::UserObject + 11;
    static constexpr int blockObjectType = QTextFormat::UserObject + 12;
    static constexpr int slotProperty = QTextFormat::UserProperty + 11;

private:
    friend class MarkdownDocumentBuilder;
    friend class MarkdownObjectPainter;
    MarkdownDocument();

    std::unique_ptr<QTextDocument> _document;
    std::unique_ptr<MarkdownObjectPainter> _painter;
    std::vector<MarkdownSlot> _slots;
    MarkdownStyle _style;
};

// The asset id of an image address: the address has the scheme "asset", no authority and no
// query, its path has the shape of a UUID, and `source` holds "asset:" + that path not followed
// by a letter, digit or hyphen. The id is the path in lower case; any other address has none.
std::optional<QString> markdownAssetIdOf(const QString& address, const QString& source);

// An image address with an optional size ending "#<width>x<height>".
struct MarkdownImageAddress
{
    QString address;
    std::optional<int> width, height;
    static MarkdownImageAddress parse(const QString& raw);
};

} // namespace qm
