// The document md4c builds from question markdown: blocks, object characters at the right
// places, no link actions, and garbage that never fails.
#include "app/core/markdown/markdown_document.h"

#include "qt_printers.h"
#include "theme/app_theme.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>

namespace qm {
namespace {

constexpr QChar kObject = QChar::ObjectReplacementCharacter;
const QString kUuid = QStringLiteral("0b7e6a10-1f2c-4c39-9d1e-2a1b3c4d5e6f");

std::unique_ptr<MarkdownDocument> build(const QString& text, std::optional<int> gap = std::nullopt)
{
    auto doc = MarkdownDocument::build(text, gap, MarkdownStyle::fromTheme(AppTheme::light(), 1.0));
    doc->document().setTextWidth(480);
    return doc;
}

QStringList blockTexts(const MarkdownDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.document().begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

template <class Fn>
void forEachFragment(const MarkdownDocument& doc, Fn fn)
{
    for (QTextBlock b = doc.document().begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            fn(it.fragment());
    }
}

QTextCharFormat formatAt(const MarkdownDocument& doc, int position)
{
    QTextCursor c(const_cast<QTextDocument*>(&doc.document()));
    c.setPosition(position + 1);
    return c.charFormat();
}

TEST(MarkdownDocument, ObjectCharactersStandWhereTheirElementsWere)
{
    auto doc = build("Area $A$ is ++big++ and **(2)** ____ done", 2);
    const QString text = doc->document().toPlainText();
    EXPECT_EQ(text, QString("Area ") + kObject + " is big and " + kObject + " ____ done");
    ASSERT_EQ(doc->slots().size(), 2u);
    const std::vector<std::pair<MarkdownSlotKind, QString>> expected{{MarkdownSlotKind::inlineMath, "A"},
                                                                     {MarkdownSlotKind::clozeGap, "(2)"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const MarkdownSlot& slot = doc->slots()[i];
        EXPECT_EQ(slot.kind, expected[i].first);
        EXPECT_EQ(slot.text, expected[i].second);
        EXPECT_EQ(text.at(slot.position), kObject);
        const QTextCharFormat f = formatAt(*doc, slot.position);
        EXPECT_EQ(f.objectType(), MarkdownDocument::inlineObjectType);
        EXPECT_EQ(f.intProperty(MarkdownDocument::slotProperty), int(i));
    }
    EXPECT_EQ(doc->gapSlot(), 1);
    EXPECT_TRUE(formatAt(*doc, int(text.indexOf("big"))).fontUnderline());
    EXPECT_FALSE(formatAt(*doc, int(text.indexOf("done"))).fontUnderline());
}

TEST(MarkdownDocument, LinksCarryNoAddress)
{
    auto doc = build("[site](https://example.com/a) and <https://x.org> and www.y.com and [ref]\n\n"
                     "[ref]: https://z.net");
    int linkFragments = 0;
    forEachFragment(*doc, [&](const QTextFragment& f) {
        const QTextCharFormat cf = f.charFormat();
        EXPECT_FALSE(cf.isAnchor()) << f.text().toStdString();
        EXPECT_TRUE(cf.anchorHref().isEmpty());
        EXPECT_TRUE(cf.anchorNames().isEmpty());
        if (cf.fontUnderline()) ++linkFragments;
    });
    EXPECT_GE(linkFragments, 4);
    EXPECT_FALSE(doc->document().toPlainText().contains("https://z.net"));
}

TEST(MarkdownDocument, MathIsShieldedFromEmphasis)
{
    auto doc = build("$a*b$ and $c*d$ and $x_1$ or $y_2$");
    forEachFragment(*doc, [](const QTextFragment& f) {
        EXPECT_FALSE(f.charFormat().fontItalic()) << f.text().toStdString();
    });
    QStringList texts;
    for (const auto& s : doc->slots())
        texts << s.text;
    EXPECT_EQ(texts, QStringList({"a*b", "c*d", "x_1", "y_2"}));
}

TEST(MarkdownDocument, LongInlineMathAndDisplayMathScrollInBlocksOfTheirOwn)
{
    const QString sixty = "x+" + QString(56, QChar('1')) + "+y";
    ASSERT_EQ(sixty.size(), 60);
    const QString sixtyOne = sixty + "z";
    struct Case
    {
        QString text;
        MarkdownSlotKind kind;
        math::MathStyle style;
        Qt::Alignment alignment;
    };
    const std::vector<Case> cases{
        {"see $" + sixty + "$ here", MarkdownSlotKind::inlineMath, math::MathStyle::Text, Qt::AlignLeft},
        {"see $" + sixtyOne + "$ here", MarkdownSlotKind::scrollingMath, math::MathStyle::Text,
         Qt::AlignLeft},
        {"see $$x^2$$ here", MarkdownSlotKind::scrollingMath, math::MathStyle::Display, Qt::AlignHCenter},
    };
    for (const Case& c : cases) {
        auto doc = build(c.text);
        ASSERT_EQ(doc->slots().size(), 1u) << c.text.toStdString();
        const MarkdownSlot& slot = doc->slots()[0];
        EXPECT_EQ(slot.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(slot.mathStyle, c.style);
        if (c.kind == MarkdownSlotKind::inlineMath) {
            EXPECT_EQ(blockTexts(*doc), QStringList({QString("see ") + kObject + " here"}));
        } else {
            // The paragraph goes on after the block of the formula.
            EXPECT_EQ(blockTexts(*doc), QStringList({"see ", QString(kObject), "here"}));
            const QTextBlock block = doc->document().findBlock(slot.position);
            EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.alignment);
            EXPECT_EQ(formatAt(*doc, slot.position).objectType(), MarkdownDocument::blockObjectType);
        }
    }
}

TEST(MarkdownDocument, DisplayMathAloneKeepsItsParagraph)
{
    auto doc = build("Before\n\n$$\\frac{a}{b}$$\n\nAfter");
    EXPECT_EQ(blockTexts(*doc), QStringList({"Before", QString(kObject), "After"}));
}

TEST(MarkdownDocument, ImagesAreFiguresOnlyForAssetAddresses)
{
    const QString upper = kUuid.toUpper();
    struct Case
    {
        QString text;
        MarkdownSlotKind kind;
        std::optional<QString> id;
    };
    const std::vector<Case> cases{
        {"![graph](asset:" + kUuid + ")", MarkdownSlotKind::figure, kUuid},
        {"![graph](asset:" + upper + ")", MarkdownSlotKind::figure, kUuid},
        {"![graph](asset://" + kUuid + ")", MarkdownSlotKind::image, std::nullopt},
        {"![web](https://example.com/a.png)", MarkdownSlotKind::image, std::nullopt},
    };
    for (const Case& c : cases) {
        auto doc = build("Look: " + c.text + " there");
        ASSERT_EQ(doc->slots().size(), 1u) << c.text.toStdString();
        const MarkdownSlot& slot = doc->slots()[0];
        EXPECT_EQ(slot.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(slot.assetId, c.id) << c.text.toStdString();
        EXPECT_EQ(slot.label, c.text.mid(2, c.text.indexOf(']') - 2));
    }
    auto sized = build("![s](asset:" + kUuid + "#300x150)");
    ASSERT_EQ(sized->slots().size(), 1u);
    EXPECT_EQ(sized->slots()[0].width, 300);
    EXPECT_EQ(sized->slots()[0].height, 150);
    EXPECT_EQ(sized->slots()[0].assetId, kUuid);
}

TEST(MarkdownDocument, BlocksOfTheGithubDialect)
{
    auto doc = build("# Title\n\n- one $x$\n- two\n\n3. three\n4. four\n\n```\n$not math$\n```\n\n"
                     "| a | b |\n|---|---|\n| $1$ | 2 |\n\n~~gone~~ <b>kept as text</b>");
    const QStringList blocks = blockTexts(*doc);
    EXPECT_EQ(blocks.value(0), "Title");
    EXPECT_EQ(doc->document().findBlockByNumber(0).blockFormat().headingLevel(), 1);
    EXPECT_TRUE(blocks.contains(QString("one ") + kObject));
    EXPECT_TRUE(blocks.contains("3. three")) << blocks.join('|').toStdString();
    EXPECT_TRUE(blocks.contains("$not math$"));
    EXPECT_TRUE(doc->document().toPlainText().contains("<b>kept as text</b>"));
    // Bullet items sit in a list; math in the table cell is an object.
    const QTextBlock one = doc->document().findBlockByNumber(int(blocks.indexOf(QString("one ") + kObject)));
    ASSERT_NE(one.textList(), nullptr);
    EXPECT_EQ(one.textList()->count(), 2);
    int maths = 0;
    for (const auto& s : doc->slots())
        maths += s.kind == MarkdownSlotKind::inlineMath;
    EXPECT_EQ(maths, 2);
    bool struck = false;
    forEachFragment(*doc, [&](const QTextFragment& f) { struck = struck || f.charFormat().fontStrikeOut(); });
    EXPECT_TRUE(struck);
}

TEST(MarkdownDocument, MathThatDoesNotParseKeepsItsSource)
{
    auto doc = build("Broken $\\frac{a}{$ and $\\unknowncommand x$ here");
    ASSERT_EQ(doc->slots().size(), 2u);
    for (const auto& slot : doc->slots()) {
        ASSERT_TRUE(slot.formula);
        EXPECT_FALSE(slot.formula->ok()) << slot.text.toStdString();
        // The source is shown, so its object is as wide as the text.
        EXPECT_GT(doc->slotRect(int(&slot - doc->slots().data())).width(), 10);
    }
}

TEST(MarkdownDocument, InlineMathSitsOnTheBaselineOfItsLine)
{
    auto doc = build("Value $x$ and $\\frac{1}{2}$ end");
    const QTextBlock block = doc->document().begin();
    const QTextLine line = block.layout()->lineAt(0);
    const qreal baseline = block.layout()->position().y() + line.y() + line.ascent();
    for (int i = 0; i < int(doc->slots().size()); ++i) {
        const MarkdownSlot& slot = doc->slots()[std::size_t(i)];
        ASSERT_TRUE(slot.formula && slot.formula->ok()) << slot.formula->error().toStdString();
        const QRectF r = doc->slotRect(i);
        // Above the baseline the object holds at least the formula's ascent, below it its descent.
        EXPECT_GE(baseline - r.top() + 0.5, slot.formula->ascent());
        EXPECT_GE(r.bottom() - baseline + 0.5, slot.formula->descent());
    }
}

// The text layout may break a line after any object, so punctuation written right after a
// formula would wrap onto a line of its own at some widths.
TEST(MarkdownDocument, PunctuationAfterAFormulaStaysOnItsLine)
{
    struct Case
    {
        QString text;
        QStringList trailing; // what each inline object carries after it
    };
    const std::vector<Case> cases{
        {"The block moves $6.0\\,\\text{m}$. It stops.", {"."}},
        {"Forces $F_1$, $F_2$; and ($F_3$).", {",", ";", ")."}},
        {"Then $a = 2$: and $b$!", {":", "!"}},
        {"Speed is \u201c$v$\u201d\u2026 and more", {"\u201d\u2026"}},
        // Only punctuation that ends the word goes with the object.
        {"The $n$'s value and $x$.y", {"", ""}},
        {"Spaced $x$ . apart", {""}},
    };
    // What may never start a line: closing punctuation (an opening quote may).
    const auto startsWithPunctuation = [](const QString& line) {
        const QString t = line.trimmed();
        if (t.isEmpty()) return false;
        const QChar c = t.at(0);
        return c.category() == QChar::Punctuation_Close || c.category() == QChar::Punctuation_FinalQuote ||
               QStringLiteral(".,;:!?%\u2026").contains(c);
    };
    for (const Case& c : cases) {
        auto doc = build(c.text);
        QStringList trailing;
        for (const MarkdownSlot& slot : doc->slots())
            trailing << slot.trailing;
        EXPECT_EQ(trailing, c.trailing) << c.text.toStdString();
        if (c.trailing.join(QString()).isEmpty()) continue;
        for (int width = 80; width <= 420; width += 2) { // every word fits
            doc->document().setTextWidth(width);
            for (QTextBlock b = doc->document().begin(); b.isValid(); b = b.next()) {
                const QTextLayout* layout = b.layout();
                for (int i = 1; i < layout->lineCount(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    const QString shown = b.text().mid(line.textStart(), line.textLength());
                    EXPECT_FALSE(startsWithPunctuation(shown))
                        << c.text.toStdString() << " at " << width << ": \"" << shown.toStdString() << '"';
                }
            }
        }
    }
}

TEST(MarkdownDocument, PunctuationKeptWithAFormulaIsDrawnAfterIt)
{
    auto doc = build("Moves $x$. Then");
    ASSERT_EQ(doc->slots().size(), 1u);
    const MarkdownSlot& slot = doc->slots()[0];
    ASSERT_EQ(slot.trailing, ".");
    const QRectF own = doc->slotRect(0);
    const qreal stop = QFontMetricsF(slot.trailingFont).horizontalAdvance(".");
    EXPECT_NEAR(own.width(), slot.formula->width(), 1.0) << "the slot is the formula's own room";
    QImage canvas(480, 80, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        doc->document().drawContents(&p);
    }
    int ink = 0;
    for (int x = int(own.right()); x <= int(std::ceil(own.right() + stop)); ++x)
        for (int y = int(own.top()); y < int(own.bottom()); ++y)
            ink += qGray(canvas.pixel(x, y)) < 160;
    EXPECT_GT(ink, 0) << "the full stop is drawn where the formula ends";
    // The text after it starts past the stop.
    const QTextLine line = doc->document().begin().layout()->lineAt(0);
    EXPECT_GE(line.cursorToX(slot.position + 1) + 0.5, own.right() + stop);
}

// What a document shows, element by element: each run of text of one kind in a block, and
// each object (a formula, the gap, a picture) with its text.
struct ShownElement
{
    QString kind; // "text", "code", "underline", "math-inline", "math-block", "cloze-gap", "image"
    QString text;
    bool struck = false;
    friend bool operator==(const ShownElement&, const ShownElement&) = default;
};

void PrintTo(const ShownElement& e, std::ostream* os)
{
    *os << '{' << e.kind.toStdString() << " \"" << e.text.toStdString() << '"' << (e.struck ? " struck" : "")
        << '}';
}

std::vector<ShownElement> shownElements(const MarkdownDocument& doc)
{
    std::vector<ShownElement> out;
    for (QTextBlock b = doc.document().begin(); b.isValid(); b = b.next()) {
        bool fresh = true; // a block never continues the last block's text
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            if (cf.isImageFormat() || cf.objectType() != QTextFormat::NoObject) {
                for (qsizetype k = 0; k < f.text().size(); ++k) {
                    const MarkdownSlot& slot =
                        doc.slots()[std::size_t(cf.intProperty(MarkdownDocument::slotProperty))];
                    QString kind = QStringLiteral("image");
                    if (slot.kind == MarkdownSlotKind::clozeGap) kind = QStringLiteral("cloze-gap");
                    if (slot.kind == MarkdownSlotKind::inlineMath ||
                        slot.kind == MarkdownSlotKind::scrollingMath) {
                        kind = slot.mathStyle == math::MathStyle::Display ? QStringLiteral("math-block")
                                                                          : QStringLiteral("math-inline");
                    }
                    out.push_back({kind, slot.text, slot.font.strikeOut()});
                }
                fresh = true;
                continue;
            }
            QString kind = QStringLiteral("text");
            if (cf.fontFamilies().toStringList().contains(QStringLiteral("DejaVu Sans Mono"))) {
                kind = QStringLiteral("code");
            } else if (cf.fontUnderline()) {
                kind = QStringLiteral("underline");
            }
            const bool struck = cf.fontStrikeOut();
            if (!fresh && out.back().kind == kind && out.back().struck == struck) {
                out.back().text += f.text();
            } else {
                out.push_back({kind, f.text(), struck});
            }
            fresh = false;
        }
    }
    return out;
}

// The inline syntaxes work on each block's text: inside quotes, list items and table cells they
// see what md4c does, and code keeps its dollars.
TEST(MarkdownDocument, InlineSyntaxesInsideBlocks)
{
    struct Case
    {
        const char* name;
        QString text;
        std::optional<int> gap;
        std::vector<ShownElement> shown;
    };
    const std::vector<Case> cases{
        {"display math in a quote, then the quote's text",
         "> $$\n> E = mc^2\n> $$\n> follows.",
         {},
         {{"math-block", "\nE = mc^2\n"}, {"text", "follows."}}},
        {"a table of prices",
         "| Small | Large |\n|---|---|\n| $2 | $3 |",
         {},
         {{"text", "Small"}, {"text", "Large"}, {"text", "$2"}, {"text", "$3"}}},
        {"math and underline in cells",
         "| ++a++ | $b$ |\n|---|---|\n| $\\|x\\|$ | c |",
         {},
         {{"underline", "a"}, {"math-inline", "b"}, {"math-inline", "|x|"}, {"text", "c"}}},
        {"display math in a list item",
         "- $$\n   \\int_0^1 x^2\\,dx\n   $$\n- next",
         {},
         {{"math-block", "\n\\int_0^1 x^2\\,dx\n"}, {"text", "next"}}},
        {"prices that pair in a list item",
         "1. Costs $5 and $10",
         {},
         {{"text", "Costs "}, {"math-inline", "5 and "}, {"text", "10"}}},
        {"strike-through around math",
         "~~$x = 3$~~ and ~~gone~~",
         {},
         {{"math-inline", "x = 3", true}, {"text", " and "}, {"text", "gone", true}}},
        {"a code span keeps its dollars",
         "`$x$` costs $y$",
         {},
         {{"code", "$x$"}, {"text", " costs "}, {"math-inline", "y"}}},
        {"a fence keeps its dollars", "```\n$x$ and $$y$$\n```", {}, {{"code", "$x$ and $$y$$"}}},
        {"a fence in a quote keeps its dollars",
         "> ```\n> $x$\n> ```\n> $y$",
         {},
         {{"code", "$x$"}, {"math-inline", "y"}}},
        {"underline in a quote", "> ++word++ here", {}, {{"underline", "word"}, {"text", " here"}}},
        {"the gap in a list item", "1. **(2)** ____ here", 2, {{"cloze-gap", "(2)"}, {"text", " ____ here"}}},
        {"the gap in a quote, once",
         "> Fill (2) ___\n\n- (2) ___",
         2,
         {{"text", "Fill "}, {"cloze-gap", "(2)"}, {"text", " ___"}, {"text", "(2) ___"}}},
        {"the gap in a cell", "| (2) ___ |\n|---|", 2, {{"cloze-gap", "(2)"}, {"text", " ___"}}},
        {"text after display math on the same line",
         "See $$x^2$$ follows.",
         {},
         {{"text", "See "}, {"math-block", "x^2"}, {"text", "follows."}}},
    };
    for (const Case& c : cases) {
        auto doc = build(c.text, c.gap);
        EXPECT_EQ(shownElements(*doc), c.shown) << c.name;
    }
}

TEST(MarkdownDocument, StruckMathIsDrawnWithItsStrikeLine)
{
    // The longest row of ink across the formula: a strike line crosses all of it.
    const auto longestInkRow = [](const QString& text) {
        auto doc = build(text);
        EXPECT_EQ(doc->slots().size(), 1u);
        QImage canvas(480, 80, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            doc->document().drawContents(&p);
        }
        const QRect r = doc->slotRect(0).toAlignedRect().intersected(canvas.rect());
        double longest = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            int ink = 0;
            for (int x = r.left(); x <= r.right(); ++x)
                ink += qGray(canvas.pixel(x, y)) < 160;
            longest = std::max(longest, double(ink) / r.width());
        }
        return longest;
    };
    EXPECT_GT(longestInkRow("~~$x = 3$~~"), 0.9);
    EXPECT_LT(longestInkRow("$x = 3$"), 0.9);
}

TEST(MarkdownDocument, GarbageNeverFails)
{
    const QString alphabet = QStringLiteral("$$\\{}^_*+()[]!`~#>-|:<&;\n \t aZ9\u00e9\uE000\u200b()___**");
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    std::uniform_int_distribution<int> length(0, 160);
    QStringList inputs{
        "$\\left( x$",
        "$$\\begin{matrix} a & b \\\\ c$$",
        "${{{{{{{{{{{{x}}}}}}}}}}}}$",
        "$$$$$$$$",
        QString(QChar(0)) + "$x$",
        "$" + QString(5000, 'x') + "$",
        "![](asset:)",
        "![a](",
        "**(1)** ___ $",
        "\\$$x$",
        "`$`$`",
        "++$x$++",
        "$x$++y++$z$",
        "> - [ ] $x$\n> - [x] **$y$**",
    };
    for (int i = 0; i < 300; ++i) {
        QString s;
        const int n = length(random);
        for (int k = 0; k < n; ++k)
            s += alphabet.at(pick(random));
        inputs << s;
    }
    QImage canvas(480, 400, QImage::Format_ARGB32_Premultiplied);
    for (const QString& input : inputs) {
        for (const std::optional<int> gap : {std::optional<int>(), std::optional<int>(1)}) {
            auto doc = build(input, gap);
            QPainter p(&canvas);
            doc->document().drawContents(&p);
            for (int i = 0; i < int(doc->slots().size()); ++i)
                (void)doc->slotRect(i);
        }
    }
    SUCCEED();
}

} // namespace
} // namespace qm
