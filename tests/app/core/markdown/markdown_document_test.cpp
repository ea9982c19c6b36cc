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

#include <cmath>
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
            EXPECT_EQ(blockTexts(*doc), QStringList({"see ", QString(kObject), " here"}));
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
