#include "app/core/markdown/markdown_document.h"

#include "theme/app_theme.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextList>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>

#include <array>
#include <cmath>
#include <list>
#include <map>
#include <mutex>

#include <md4c.h>

namespace qm {

namespace {

constexpr qreal kPointsPerPixel = 72.0 / 96.0;
constexpr qreal kParagraphSpacingEm = 0.6;
constexpr qreal kHeadingTopEm = 0.5;
constexpr qreal kQuoteIndent = 16;
constexpr int kListIndentWidth = 24;
constexpr qreal kCodeScale = 0.93;
constexpr qreal kDisplayMathMargin = 6;
constexpr qreal kGapPaddingX = 3;
constexpr qreal kGapPaddingY = 1;
constexpr qreal kGapRadius = 4;
constexpr int kGapWeight = 700;
constexpr int kTableCellPadding = 4;
constexpr qreal kTableSlotWidth = 240;
constexpr int kFormulasKept = 512;

// The formulas laid out lately, by their text, style and size: a question built again (its page
// opened again, the theme or the reading scale changed, the next card of a list showing the same
// stem) takes them from here instead of laying them out again. A laid-out formula is immutable
// and shares its box tree when copied. The oldest goes when the list is full.
class FormulaCache
{
public:
    math::MathFormula layout(const QString& tex, math::MathStyle style, qreal pixelSize)
    {
        const Key key{tex, style, pixelSize};
        {
            std::lock_guard lock(_mutex);
            if (const auto it = _entries.find(key); it != _entries.end()) {
                _order.splice(_order.begin(), _order, it->second.place);
                return it->second.formula;
            }
        }
        math::MathFormula formula = math::MathFormula::layout(tex, style, pixelSize);
        std::lock_guard lock(_mutex);
        if (_entries.find(key) == _entries.end()) {
            _order.push_front(key);
            _entries.emplace(key, Entry{formula, _order.begin()});
            if (int(_entries.size()) > kFormulasKept) {
                _entries.erase(_order.back());
                _order.pop_back();
            }
        }
        return formula;
    }

private:
    struct Key
    {
        QString tex;
        math::MathStyle style;
        qreal pixelSize;
        bool operator<(const Key& other) const
        {
            if (style != other.style) return style < other.style;
            if (pixelSize != other.pixelSize) return pixelSize < other.pixelSize;
            return tex < other.tex;
        }
    };
    struct Entry
    {
        math::MathFormula formula;
        std::list<Key>::iterator place;
    };
    std::mutex _mutex;
    std::list<Key> _order; // newest first
    std::map<Key, Entry> _entries;
};

math::MathFormula laidOutFormula(const QString& tex, math::MathStyle style, qreal pixelSize)
{
    static FormulaCache cache;
    return cache.layout(tex, style, pixelSize);
}
constexpr qreal kFallbackTextWidth = 600;
constexpr int kMaxCentringPixels = 160;
constexpr std::array<qreal, 6> kHeadingScale{1.5, 1.3, 1.15, 1.05, 1.0, 1.0};

const QRegularExpression& uuidPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QFont fontAt(const QFont& base, qreal pixelSize)
{
    QFont f = base;
    f.setPointSizeF(qMax<qreal>(1.0, pixelSize * kPointsPerPixel));
    return f;
}

QString decodeEntity(QStringView entity)
{
    static const std::vector<std::pair<QLatin1String, char16_t>> named{
        {QLatin1String("&amp;"), u'&'},      {QLatin1String("&lt;"), u'<'},
        {QLatin1String("&gt;"), u'>'},       {QLatin1String("&quot;"), u'"'},
        {QLatin1String("&apos;"), u'\''},    {QLatin1String("&nbsp;"), 0x00A0},
        {QLatin1String("&copy;"), 0x00A9},   {QLatin1String("&times;"), 0x00D7},
        {QLatin1String("&divide;"), 0x00F7}, {QLatin1String("&ndash;"), 0x2013},
        {QLatin1String("&mdash;"), 0x2014},  {QLatin1String("&hellip;"), 0x2026},
        {QLatin1String("&deg;"), 0x00B0},    {QLatin1String("&plusmn;"), 0x00B1},
        {QLatin1String("&middot;"), 0x00B7},
    };
    for (const auto& [name, ch] : named) {
        if (entity == name) return QString(QChar(ch));
    }
    if (entity.startsWith(QLatin1String("&#")) && entity.endsWith(QLatin1Char(';'))) {
        QStringView digits = entity.mid(2, entity.size() - 3);
        bool ok = false;
        uint code = 0;
        if (digits.startsWith(QLatin1Char('x')) || digits.startsWith(QLatin1Char('X'))) {
            code = digits.mid(1).toUInt(&ok, 16);
        } else {
            code = digits.toUInt(&ok, 10);
        }
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return QString(QChar::ReplacementCharacter);
        }
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    return entity.toString();
}

QString attributeText(const MD_ATTRIBUTE& attr)
{
    if (!attr.text || attr.size == 0) return {};
    if (!attr.substr_offsets || !attr.substr_types) return QString::fromUtf8(attr.text, qsizetype(attr.size));
    QString out;
    for (int i = 0; attr.substr_offsets[i] < attr.size; ++i) {
        const MD_OFFSET begin = attr.substr_offsets[i];
        const MD_OFFSET end = attr.substr_offsets[i + 1];
        const QString piece = QString::fromUtf8(attr.text + begin, qsizetype(end - begin));
        switch (attr.substr_types[i]) {
        case MD_TEXT_ENTITY:
            out += decodeEntity(piece);
            break;
        case MD_TEXT_NULLCHAR:
            out += QChar::ReplacementCharacter;
            break;
        default:
            out += piece;
            break;
        }
    }
    return out;
}

} // namespace

InlineObjectGeometry InlineObjectGeometry::forContent(qreal width, qreal ascent, qreal descent, qreal halfX)
{
    // The layout gives a centred object (h + halfX) / 2 above the baseline and (h - halfX) / 2
    // below it; the smallest height that holds both parts puts the content's baseline on the
    // line's.
    InlineObjectGeometry g;
    g.width = width;
    g.height = qMax(2 * ascent - halfX, 2 * descent + halfX);
    g.height = qMax(g.height, ascent + descent);
    g.baseline = (g.height + halfX) / 2;
    return g;
}

MarkdownImageAddress MarkdownImageAddress::parse(const QString& raw)
{
    static const QRegularExpression sized(QStringLiteral(R"(^(.*)#(\d{1,5})x(\d{1,5})$)"),
                                                         QRegularExpression::DotMatchesEverythingOption);
    MarkdownImageAddress out;
    const QRegularExpressionMatch m = sized.match(raw);
    if (!m.hasMatch()) {
        out.address = raw;
        return out;
    }
    out.address = m.captured(1);
    out.width = m.captured(2).toInt();
    out.height = m.captured(3).toInt();
    return out;
}

std::optional<QString> markdownAssetIdOf(const QString& address, const QString& source)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("asset"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    if (url.hasQuery() || !url.authority().isEmpty() || address.contains(QLatin1String("//"))) {
        return std::nullopt;
    }
    const QString path = url.path();
    if (!uuidPattern().match(path).hasMatch()) return std::nullopt;
    const QRegularExpression written(QStringLiteral("asset:") + QRegularExpression::escape(path) +
                                                    QStringLiteral("(?![0-9a-z-])"),
                                                                   QRegularExpression::CaseInsensitiveOption);
    if (!written.match(source).hasMatch()) return std::nullopt;
    return path.toLower();
}

// Paints the inline objects and sizes every object from its slot.
class MarkdownObjectPainter : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit MarkdownObjectPainter(MarkdownDocument& owner) : _owner(owner) {}

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override
    {
        const int index = format.intProperty(MarkdownDocument::slotProperty);
        if (index < 0 || std::size_t(index) >= _owner._slots.size()) return {};
        const MarkdownSlot& slot = _owner._slots[std::size_t(index)];
        if (format.objectType() == MarkdownDocument::inlineObjectType) {
            const InlineObjectGeometry g = inlineGeometry(slot, format);
            return {g.width, g.height};
        }
        const qreal width = availableWidth(doc, posInDocument);
        if (_owner.blockSize) return _owner.blockSize(index, width);
        return {width, QFontMetricsF(slot.font).height()};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override
    {
        const int index = format.intProperty(MarkdownDocument::slotProperty);
        if (index < 0 || std::size_t(index) >= _owner._slots.size()) return;
        if (format.objectType() != MarkdownDocument::inlineObjectType) return; // a widget covers it
        const MarkdownSlot& slot = _owner._slots[std::size_t(index)];
        const InlineObjectGeometry g = inlineGeometry(slot, format);
        const qreal baseline = rect.top() + g.baseline;
        const qreal own = g.width - trailingWidth(slot);
        painter->save();
        if (!slot.trailing.isEmpty()) {
            painter->setFont(slot.trailingFont);
            painter->setPen(slot.trailingColour);
            painter->drawText(QPointF(rect.left() + own, baseline), slot.trailing);
        }
        if (slot.kind == MarkdownSlotKind::clozeGap) {
            const QFontMetricsF fm(slot.font);
            const QRectF box(rect.left() + 0.5, baseline - fm.ascent() - kGapPaddingY + 0.5, own - 1,
                             fm.ascent() + fm.descent() + 2 * kGapPaddingY - 1);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(_owner._style.gapBorder, 1));
            painter->setBrush(_owner._style.gapFill);
            painter->drawRoundedRect(box, kGapRadius, kGapRadius);
            painter->setFont(slot.font);
            painter->setPen(_owner._style.gapText);
            painter->drawText(QPointF(rect.left() + kGapPaddingX, baseline), slot.text);
        } else if (slot.formula && slot.formula->ok()) {
            slot.formula->paint(painter, QPointF(rect.left(), baseline), slot.colour);
            if (slot.font.strikeOut()) {
                // Struck through as the text around it is (a formula draws no decoration).
                const QFontMetricsF fm(slot.font);
                const qreal y = baseline - fm.strikeOutPos();
                painter->setPen(QPen(slot.colour, qMax<qreal>(1, fm.lineWidth())));
                painter->drawLine(QPointF(rect.left(), y), QPointF(rect.left() + own, y));
            }
        } else {
            QFont italic = slot.font;
            italic.setItalic(true);
            painter->setFont(italic);
            painter->setPen(QColor::fromRgba(MarkdownDocument::mathErrorColour));
            painter->drawText(QPointF(rect.left(), baseline), slot.text);
        }
        painter->restore();
    }

    struct Content
    {
        qreal width, ascent, descent;
    };
    static Content content(const MarkdownSlot& slot)
    {
        if (slot.kind == MarkdownSlotKind::clozeGap) {
            const QFontMetricsF fm(slot.font);
            return {fm.horizontalAdvance(slot.text) + 2 * kGapPaddingX, fm.ascent() + kGapPaddingY,
                    fm.descent() + kGapPaddingY};
        }
        if (slot.formula && slot.formula->ok()) {
            // At least the text's own extent, so a line of math alone is as tall as a line of text.
            const QFontMetricsF fm(slot.font);
            return {slot.formula->width(), qMax(slot.formula->ascent(), fm.ascent()),
                    qMax(slot.formula->descent(), fm.descent())};
        }
        QFont italic = slot.font;
        italic.setItalic(true);
        const QFontMetricsF fm(italic);
        return {fm.horizontalAdvance(slot.text), fm.ascent(), fm.descent()};
    }

    // The advance of the punctuation drawn after the object's own content.
    static qreal trailingWidth(const MarkdownSlot& slot)
    {
        if (slot.trailing.isEmpty()) return 0;
        return QFontMetricsF(slot.trailingFont).horizontalAdvance(slot.trailing);
    }

    static InlineObjectGeometry inlineGeometry(const MarkdownSlot& slot, const QTextFormat& format)
    {
        if (slot.geometry) return *slot.geometry;
        const qreal halfX = QFontMetrics(format.toCharFormat().font()).xHeight() / 2.0;
        const Content c = content(slot);
        return InlineObjectGeometry::forContent(c.width, c.ascent, c.descent, halfX);
    }

    // The text layout centres an object on the x-height of its character's font. A font whose
    // half x-height is the content's ascent minus its descent puts the content's baseline on
    // the line's with no space to spare above or below.
    static QFont centringFont(const QFont& base, qreal ascent, qreal descent)
    {
        const qreal wanted = 2 * (ascent - descent); // the x-height asked for
        if (wanted < 2) return base;
        static std::map<QString, std::vector<int>> xHeights;
        std::vector<int>& table = xHeights[base.family()];
        if (table.empty()) {
            table.push_back(0);
            for (int px = 1; px <= kMaxCentringPixels; ++px) {
                QFont f = base;
                f.setPixelSize(px);
                table.push_back(QFontMetrics(f).xHeight());
            }
        }
        int best = 0;
        for (int px = 1; px < int(table.size()); ++px) {
            if (std::abs(table[std::size_t(px)] - wanted) < std::abs(table[std::size_t(best)] - wanted))
                best = px;
        }
        if (best == 0) return base;
        QFont f = base;
        f.setPixelSize(best);
        return f;
    }

    static qreal availableWidth(QTextDocument* doc, int pos)
    {
        const qreal textWidth = doc->textWidth() > 0 ? doc->textWidth() : kFallbackTextWidth;
        const QTextBlock block = doc->findBlock(pos);
        const QTextBlockFormat fmt = block.blockFormat();
        qreal width = textWidth - 2 * doc->documentMargin() - fmt.leftMargin() - fmt.rightMargin() -
                      fmt.indent() * doc->indentWidth();
        if (QTextList* list = block.textList()) width -= list->format().indent() * doc->indentWidth();
        if (QTextCursor(block).currentTable()) width = qMin(width, kTableSlotWidth);
        return qMax<qreal>(1, width);
    }

private:
    MarkdownDocument& _owner;
};

// Turns md4c's events into blocks and characters at a QTextCursor.
class MarkdownDocumentBuilder
{
public:
    MarkdownDocumentBuilder(MarkdownDocument& doc, const MarkdownPrePass& pass, const QString& source)
        : _doc(doc), _pass(pass), _source(source), _cursor(doc._document.get())
    {
        const MarkdownStyle& style = doc._style;
        QTextCharFormat base;
        base.setFont(style.font);
        base.setForeground(style.text);
        _spans.push_back({base, style.pixelSize});
        _cursor.setCharFormat(base);
        _cursor.setBlockCharFormat(base);
    }

    void run()
    {
        const QByteArray utf8 = _pass.markdown.toUtf8();
        MD_PARSER parser{};
        parser.abi_version = 0;
        parser.flags = markdownParserFlags();
        parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
            static_cast<MarkdownDocumentBuilder*>(self)->enterBlock(type, detail);
            return 0;
        };
        parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
            static_cast<MarkdownDocumentBuilder*>(self)->leaveBlock(type);
            return 0;
        };
        parser.enter_span = [](MD_SPANTYPE type, void* detail, void* self) {
            static_cast<MarkdownDocumentBuilder*>(self)->enterSpan(type, detail);
            return 0;
        };
        parser.leave_span = [](MD_SPANTYPE type, void*, void* self) {
            static_cast<MarkdownDocumentBuilder*>(self)->leaveSpan(type);
            return 0;
        };
        parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
            static_cast<MarkdownDocumentBuilder*>(self)->text(type, QString::fromUtf8(text, qsizetype(size)));
            return 0;
        };
        _cursor.beginEditBlock();
        md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, this);
        _cursor.endEditBlock();
    }

private:
    struct Span
    {
        QTextCharFormat format;
        qreal pixelSize;
    };
    struct ListLevel
    {
        bool ordered = false;
        int start = 1;
        int items = 0;
        QTextList* list = nullptr;
    };

    const MarkdownStyle& style() const { return _doc._style; }
    const Span& span() const { return _spans.back(); }

    void pushSpan(const std::function<void(QTextCharFormat&)>& change, qreal sizeFactor = 1.0)
    {
        Span s = _spans.back();
        change(s.format);
        if (sizeFactor != 1.0) {
            s.pixelSize *= sizeFactor;
            s.format.setFont(fontAt(s.format.font(), s.pixelSize),
                             QTextCharFormat::FontPropertiesSpecifiedOnly);
            s.format.setFontPointSize(s.pixelSize * kPointsPerPixel);
        }
        _spans.push_back(s);
    }
    void popSpan()
    {
        if (_spans.size() > 1) _spans.pop_back();
    }

    // The space added between lines so that lines of plain text stand at the style's line
    // height; taller lines (fractions, roots) keep the same gap.
    qreal lineGap(qreal pixelSize) const
    {
        const qreal natural = QFontMetricsF(fontAt(style().font, pixelSize)).height();
        return qMax<qreal>(0, pixelSize * style().lineHeight - natural);
    }

    QTextBlockFormat paragraphFormat(bool inList) const
    {
        QTextBlockFormat f;
        f.setLeftMargin(_quoteDepth * kQuoteIndent);
        if (!inList) f.setIndent(int(_lists.size()));
        f.setBottomMargin(_lists.empty() || !_tight ? style().pixelSize * kParagraphSpacingEm : 0);
        f.setLineHeight(lineGap(style().pixelSize), QTextBlockFormat::LineDistanceHeight);
        if (_codeBlock) {
            f.setBackground(style().codeBackground);
            f.setLeftMargin(f.leftMargin() + kTableCellPadding);
            f.setNonBreakableLines(false);
        }
        return f;
    }

    void beginBlock(const QTextBlockFormat& format)
    {
        if (_blockFresh) {
            _cursor.setBlockFormat(format);
        } else {
            _cursor.insertBlock(format, span().format);
        }
        _cursor.setBlockCharFormat(span().format);
        _blockFresh = false;
        _resume.reset();
    }

    // A block for inline content when the current one has been closed by a block slot or a
    // nested block.
    void ensureInlineBlock()
    {
        if (_resume) beginBlock(*_resume);
    }

    void enterBlock(MD_BLOCKTYPE type, void* detail)
    {
        _afterBlockSlot = false;
        switch (type) {
        case MD_BLOCK_DOC:
            break;
        case MD_BLOCK_QUOTE:
            ++_quoteDepth;
            pushSpan([this](QTextCharFormat& f) { f.setForeground(style().secondaryText); });
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL: {
            ListLevel level;
            level.ordered = type == MD_BLOCK_OL;
            if (level.ordered) {
                const auto* d = static_cast<const MD_BLOCK_OL_DETAIL*>(detail);
                level.start = int(d->start);
                _tight = d->is_tight != 0;
            } else {
                _tight = static_cast<const MD_BLOCK_UL_DETAIL*>(detail)->is_tight != 0;
            }
            _lists.push_back(level);
            break;
        }
        case MD_BLOCK_LI: {
            beginBlock(paragraphFormat(true));
            ListLevel& level = _lists.back();
            const int number = level.start + level.items++;
            if (level.ordered && level.start != 1) {
                // Qt's lists count from 1: other starts are numbered by hand.
                QTextBlockFormat f = paragraphFormat(false);
                f.setIndent(int(_lists.size()));
                _cursor.setBlockFormat(f);
                _cursor.insertText(QString::number(number) + QStringLiteral(". "), span().format);
            } else if (!level.list) {
                QTextListFormat lf;
                lf.setStyle(level.ordered ? QTextListFormat::ListDecimal
                                          : (_lists.size() % 2 == 1 ? QTextListFormat::ListDisc
                                                                    : QTextListFormat::ListCircle));
                lf.setIndent(int(_lists.size()));
                level.list = _cursor.createList(lf);
            } else {
                level.list->add(_cursor.block());
            }
            _itemBlockOpen = true;
            const auto* d = static_cast<const MD_BLOCK_LI_DETAIL*>(detail);
            if (d && d->is_task) {
                const bool done = d->task_mark == 'x' || d->task_mark == 'X';
                _cursor.insertText(done ? QStringLiteral("\u2611 ")
                                        : QStringLiteral("\u2610 "), span().format);
            }
            break;
        }
        case MD_BLOCK_HR: {
            QTextBlockFormat f = paragraphFormat(false);
            f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                          QTextLength(QTextLength::PercentageLength, 100));
            beginBlock(f);
            break;
        }
        case MD_BLOCK_H: {
            const unsigned level = qBound(1u, static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level, 6u);
            pushSpan([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }, kHeadingScale[level - 1]);
            QTextBlockFormat f = paragraphFormat(false);
            f.setTopMargin(span().pixelSize * kHeadingTopEm);
            f.setHeadingLevel(int(level));
            f.setLineHeight(lineGap(span().pixelSize), QTextBlockFormat::LineDistanceHeight);
            beginBlock(f);
            break;
        }
        case MD_BLOCK_CODE:
            _codeBlock = true;
            _codeNewlinePending = false;
            pushSpan(
                [](QTextCharFormat& f) {
                    f.setFontFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
                },
                kCodeScale);
            beginBlock(paragraphFormat(false));
            break;
        case MD_BLOCK_HTML:
            break; // raw HTML is off; md4c gives none
        case MD_BLOCK_P:
            if (_itemBlockOpen) {
                _itemBlockOpen = false;
                _resume.reset();
                QTextBlockFormat f = _cursor.blockFormat();
                f.setBottomMargin(_tight ? 0 : style().pixelSize * kParagraphSpacingEm);
                _cursor.setBlockFormat(f);
            } else {
                beginBlock(paragraphFormat(false));
            }
            break;
        case MD_BLOCK_TABLE: {
            const auto* d = static_cast<const MD_BLOCK_TABLE_DETAIL*>(detail);
            const int rows = int(d->head_row_count + d->body_row_count);
            const int cols = int(d->col_count);
            if (rows <= 0 || cols <= 0) break;
            if (!_blockFresh && _cursor.block().length() > 1) beginBlock(paragraphFormat(false));
            QTextTableFormat tf;
            tf.setBorder(1);
            tf.setBorderBrush(style().rule);
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setCellPadding(kTableCellPadding);
            tf.setCellSpacing(0);
            tf.setBorderCollapse(true);
            tf.setBottomMargin(style().pixelSize * kParagraphSpacingEm);
            tf.setLeftMargin(_quoteDepth * kQuoteIndent + int(_lists.size()) * kListIndentWidth);
            _table = _cursor.insertTable(rows, cols, tf);
            _row = -1;
            _col = 0;
            break;
        }
        case MD_BLOCK_THEAD:
        case MD_BLOCK_TBODY:
            break;
        case MD_BLOCK_TR:
            ++_row;
            _col = 0;
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD: {
            if (type == MD_BLOCK_TH) pushSpan([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
            if (_table && _row >= 0 && _row < _table->rows() && _col < _table->columns()) {
                _cursor = _table->cellAt(_row, _col).firstCursorPosition();
                _blockFresh = true;
                QTextBlockFormat f;
                const auto* d = static_cast<const MD_BLOCK_TD_DETAIL*>(detail);
                if (d && d->align == MD_ALIGN_CENTER) f.setAlignment(Qt::AlignHCenter);
                if (d && d->align == MD_ALIGN_RIGHT) f.setAlignment(Qt::AlignRight);
                beginBlock(f);
                _cellOpen = true;
            }
            break;
        }
        }
    }

    void leaveBlock(MD_BLOCKTYPE type)
    {
        switch (type) {
        case MD_BLOCK_DOC:
            break;
        case MD_BLOCK_QUOTE:
            --_quoteDepth;
            popSpan();
            _resume = paragraphFormat(false);
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            if (_lists.size() == 1) {
                // The paragraph's space after the whole list.
                QTextBlockFormat f = _cursor.blockFormat();
                f.setBottomMargin(style().pixelSize * kParagraphSpacingEm);
                _cursor.setBlockFormat(f);
            }
            if (!_lists.empty()) _lists.pop_back();
            _resume = paragraphFormat(false);
            break;
        case MD_BLOCK_LI:
            _itemBlockOpen = false;
            _resume.reset();
            break;
        case MD_BLOCK_HR:
            _resume = paragraphFormat(false);
            break;
        case MD_BLOCK_H:
            popSpan();
            _resume = paragraphFormat(false);
            break;
        case MD_BLOCK_CODE:
            popSpan();
            _resume.reset();
            _codeBlock = false;
            _resume = paragraphFormat(false);
            break;
        case MD_BLOCK_HTML:
            break;
        case MD_BLOCK_P:
            _resume = paragraphFormat(false);
            break;
        case MD_BLOCK_TABLE:
            if (_table) {
                _cursor = _table->lastCursorPosition();
                _cursor.movePosition(QTextCursor::NextBlock);
                _cursor.setBlockCharFormat(span().format);
                _blockFresh = true;
                _table = nullptr;
            }
            _resume.reset();
            break;
        case MD_BLOCK_THEAD:
        case MD_BLOCK_TBODY:
        case MD_BLOCK_TR:
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            if (type == MD_BLOCK_TH) popSpan();
            if (_cellOpen) ++_col;
            _cellOpen = false;
            _resume.reset();
            break;
        }
    }

    void enterSpan(MD_SPANTYPE type, void* detail)
    {
        if (_imageDepth > 0) {
            if (type == MD_SPAN_IMG) ++_imageDepth;
            return;
        }
        switch (type) {
        case MD_SPAN_EM:
            pushSpan([](QTextCharFormat& f) { f.setFontItalic(true); });
            break;
        case MD_SPAN_STRONG:
            pushSpan([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
            break;
        case MD_SPAN_DEL:
            pushSpan([](QTextCharFormat& f) { f.setFontStrikeOut(true); });
            break;
        case MD_SPAN_U:
            pushSpan([](QTextCharFormat& f) { f.setFontUnderline(true); });
            break;
        case MD_SPAN_CODE:
            pushSpan(
                [this](QTextCharFormat& f) {
                    f.setFontFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
                    f.setBackground(style().codeBackground);
                },
                kCodeScale);
            break;
        case MD_SPAN_A:
            // Styled as a link; no address is kept, so nothing follows a click.
            pushSpan([this](QTextCharFormat& f) {
                f.setForeground(style().link);
                f.setFontUnderline(true);
            });
            break;
        case MD_SPAN_IMG: {
            _imageDepth = 1;
            _imageAddress = attributeText(static_cast<const MD_SPAN_IMG_DETAIL*>(detail)->src);
            _imageLabel.clear();
            break;
        }
        default:
            pushSpan([](QTextCharFormat&) {});
            break;
        }
    }

    void leaveSpan(MD_SPANTYPE type)
    {
        if (_imageDepth > 0) {
            if (type == MD_SPAN_IMG && --_imageDepth == 0) insertImage();
            return;
        }
        popSpan();
    }

    void text(MD_TEXTTYPE type, const QString& s)
    {
        if (_imageDepth > 0) {
            _imageLabel += type == MD_TEXT_ENTITY ? decodeEntity(s) : _pass.restored(s);
            return;
        }
        switch (type) {
        case MD_TEXT_NULLCHAR:
            insertPlain(QString(QChar::ReplacementCharacter));
            return;
        case MD_TEXT_BR:
            insertPlain(QString(QChar::LineSeparator));
            return;
        case MD_TEXT_SOFTBR:
            insertPlain(QStringLiteral(" "));
            return;
        case MD_TEXT_ENTITY:
            insertPlain(decodeEntity(s));
            return;
        case MD_TEXT_CODE:
            if (_codeBlock) {
                insertCodeBlockText(_pass.restored(s));
            } else {
                insertPlain(_pass.restored(s));
            }
            return;
        case MD_TEXT_HTML:
            insertPlain(_pass.restored(s));
            return;
        default:
            break;
        }
        QString plain;
        for (const QChar c : s) {
            const MarkdownInlineElement* e = _pass.elementAt(c);
            if (!e) {
                plain += c;
                continue;
            }
            if (!plain.isEmpty()) insertPlain(plain);
            plain.clear();
            insertElement(*e);
        }
        if (!plain.isEmpty()) insertPlain(plain);
    }

    void insertPlain(const QString& s)
    {
        if (_afterBlockSlot) {
            // The text after a formula or figure of its own block starts its line: the blank or
            // line break between them is not an indent.
            qsizetype blank = 0;
            while (blank < s.size() && s.at(blank).isSpace())
                ++blank;
            if (blank == s.size()) return;
            _afterBlockSlot = false;
            if (blank > 0) {
                insertPlain(s.mid(blank));
                return;
            }
        }
        ensureInlineBlock();
        const qsizetype taken = keepWithInlineSlot(s);
        if (taken < s.size()) _cursor.insertText(taken ? s.mid(taken) : s, span().format);
    }

    // Punctuation right after an inline object (a full stop, a comma, a closing bracket) goes
    // with the object, so it never wraps onto a line of its own. Only a run that ends the word
    // goes ("$x$." but not the "'" of "$n$'s"). Gives how much of `s` was taken.
    qsizetype keepWithInlineSlot(const QString& s)
    {
        if (_doc._slots.empty()) return 0;
        MarkdownSlot& slot = _doc._slots.back();
        const bool inLine =
            slot.kind == MarkdownSlotKind::inlineMath || slot.kind == MarkdownSlotKind::clozeGap;
        if (!inLine || !slot.geometry || _cursor.position() != slot.position + 1) return 0;
        qsizetype run = 0;
        while (run < s.size() && isTrailingPunctuation(s.at(run)))
            ++run;
        if (run == 0 || (run < s.size() && !s.at(run).isSpace())) return 0;
        if (slot.trailing.isEmpty()) {
            slot.trailingFont = fontAt(span().format.font(), span().pixelSize);
            slot.trailingColour = span().format.foreground().color();
        }
        slot.trailing += s.left(run);
        slot.geometry->width =
            MarkdownObjectPainter::content(slot).width + MarkdownObjectPainter::trailingWidth(slot);
        return run;
    }

    static bool isTrailingPunctuation(QChar c)
    {
        switch (c.category()) {
        case QChar::Punctuation_Close:
        case QChar::Punctuation_FinalQuote:
            return true;
        default:
            break;
        }
        static const QString kept = QStringLiteral(".,;:!?%\u2026\u2019\u201D");
        return kept.contains(c);
    }

    void insertCodeBlockText(const QString& s)
    {
        const QStringList lines = s.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) _codeNewlinePending = true;
            if (lines[i].isEmpty()) continue;
            if (_codeNewlinePending) {
                _cursor.insertBlock(paragraphFormat(false), span().format);
                _codeNewlinePending = false;
            }
            ensureInlineBlock();
            _cursor.insertText(lines[i], span().format);
        }
    }

    void insertElement(const MarkdownInlineElement& e)
    {
        if (e.tag != MarkdownElementTag::literal) _afterBlockSlot = false;
        switch (e.tag) {
        case MarkdownElementTag::literal:
            insertPlain(e.text);
            return;
        case MarkdownElementTag::underline: {
            QTextCharFormat f = span().format;
            f.setFontUnderline(true);
            ensureInlineBlock();
            _cursor.insertText(e.text, f);
            return;
        }
        case MarkdownElementTag::clozeGap: {
            MarkdownSlot slot = slotHere(MarkdownSlotKind::clozeGap, e.text);
            slot.font.setWeight(QFont::Weight(kGapWeight));
            insertInlineSlot(std::move(slot));
            return;
        }
        case MarkdownElementTag::mathInline:
        case MarkdownElementTag::mathBlock: {
            const bool display = e.tag == MarkdownElementTag::mathBlock;
            MarkdownSlot slot = slotHere(MarkdownSlotKind::inlineMath, e.text);
            slot.mathStyle = display ? math::MathStyle::Display : math::MathStyle::Text;
            slot.formula = laidOutFormula(e.text, slot.mathStyle, span().pixelSize);
            if (display || e.text.size() > MarkdownDocument::inlineMathLimit) {
                slot.kind = MarkdownSlotKind::scrollingMath;
                insertBlockSlot(std::move(slot), display ? Qt::AlignHCenter : Qt::AlignLeft);
            } else {
                insertInlineSlot(std::move(slot));
            }
            return;
        }
        }
    }

    MarkdownSlot slotHere(MarkdownSlotKind kind, const QString& text) const
    {
        MarkdownSlot slot;
        slot.kind = kind;
        slot.text = text;
        slot.font = fontAt(span().format.font(), span().pixelSize);
        slot.colour = span().format.foreground().color();
        return slot;
    }

    QTextCharFormat objectFormat(int objectType, int index) const
    {
        QTextCharFormat f = span().format;
        f.setObjectType(objectType);
        f.setProperty(MarkdownDocument::slotProperty, index);
        if (objectType == MarkdownDocument::inlineObjectType) {
            f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            MarkdownSlot& slot = _doc._slots[std::size_t(index)];
            const auto c = MarkdownObjectPainter::content(slot);
            f.setFont(MarkdownObjectPainter::centringFont(span().format.font(), c.ascent, c.descent));
            slot.geometry = MarkdownObjectPainter::inlineGeometry(slot, f);
        }
        f.setFontUnderline(false);
        f.clearBackground();
        return f;
    }

    void insertInlineSlot(MarkdownSlot slot)
    {
        ensureInlineBlock();
        const int index = int(_doc._slots.size());
        slot.position = _cursor.position();
        _doc._slots.push_back(std::move(slot));
        _cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                           objectFormat(MarkdownDocument::inlineObjectType, index));
    }

    // A slot that stands in a block of its own; inline content after it continues in a new
    // block of the paragraph's form.
    void insertBlockSlot(MarkdownSlot slot, Qt::Alignment alignment)
    {
        ensureInlineBlock();
        QTextBlockFormat resume = _cursor.blockFormat();
        resume.setObjectIndex(-1);
        resume.setIndent(resume.indent() +
                         (_cursor.currentList() ? _cursor.currentList()->format().indent() : 0));
        const bool empty = _cursor.block().length() <= 1;
        QTextBlockFormat f = empty ? _cursor.blockFormat() : resume;
        f.setAlignment(alignment);
        f.setTopMargin(kDisplayMathMargin);
        f.setBottomMargin(qMax(kDisplayMathMargin, resume.bottomMargin()));
        f.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        if (empty) {
            _cursor.setBlockFormat(f);
        } else {
            _cursor.insertBlock(f, span().format);
        }
        const int index = int(_doc._slots.size());
        slot.position = _cursor.position();
        _doc._slots.push_back(std::move(slot));
        _cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                           objectFormat(MarkdownDocument::blockObjectType, index));
        _blockFresh = false;
        _itemBlockOpen = false;
        _resume = resume;
        _afterBlockSlot = true;
    }

    void insertImage()
    {
        const MarkdownImageAddress parsed = MarkdownImageAddress::parse(_pass.restored(_imageAddress));
        MarkdownSlot slot = slotHere(MarkdownSlotKind::image, _imageLabel);
        slot.address = parsed.address;
        slot.width = parsed.width;
        slot.height = parsed.height;
        slot.label = _imageLabel;
        slot.assetId = markdownAssetIdOf(parsed.address, _source);
        if (slot.assetId) slot.kind = MarkdownSlotKind::figure;
        insertBlockSlot(std::move(slot), Qt::AlignHCenter);
    }

    MarkdownDocument& _doc;
    const MarkdownPrePass& _pass;
    const QString& _source;
    QTextCursor _cursor;
    std::vector<Span> _spans;
    std::vector<ListLevel> _lists;
    std::optional<QTextBlockFormat> _resume;
    bool _blockFresh = true;
    bool _itemBlockOpen = false;
    bool _tight = false;
    bool _codeBlock = false;
    bool _codeNewlinePending = false;
    bool _afterBlockSlot = false; // nothing inline yet since a block slot
    int _quoteDepth = 0;
    QTextTable* _table = nullptr;
    int _row = -1, _col = 0;
    bool _cellOpen = false;
    int _imageDepth = 0;
    QString _imageAddress, _imageLabel;
};

MarkdownStyle MarkdownStyle::fromTheme(const AppTheme& theme, qreal scale)
{
    MarkdownStyle s;
    const TextStyle& body = theme.textTheme.bodyMedium;
    s.pixelSize = body.size * scale;
    s.font = body.font(scale);
    s.lineHeight = body.lineHeight > 0 ? body.lineHeight : 1.4;
    s.text = body.color;
    s.secondaryText = QMSecondaryTextOf::secondaryText(theme.colorScheme.brightness);
    s.link = accentColor(theme);
    s.codeBackground = theme.colorScheme.surfaceVariant;
    s.rule = theme.colorScheme.outlineVariant;
    const QMReadingColors& reading = QMReadingColorsOf::reading(theme);
    s.gapFill = reading.gapFill;
    s.gapText = reading.gapText;
    s.gapBorder = reading.gapBorder;
    return s;
}

MarkdownDocument::MarkdownDocument() : _document(std::make_unique<QTextDocument>())
{
    _painter = std::make_unique<MarkdownObjectPainter>(*this);
}

MarkdownDocument::~MarkdownDocument()
{
    // The layout keeps a pointer to the painter: the document goes first.
    _document.reset();
}

std::unique_ptr<MarkdownDocument> MarkdownDocument::build(const QString& text, std::optional<int> clozeGap,
                                                          const MarkdownStyle& style)
{
    std::unique_ptr<MarkdownDocument> doc(new MarkdownDocument());
    doc->_style = style;
    QTextDocument& d = *doc->_document;
    d.setUndoRedoEnabled(false);
    d.setDocumentMargin(0);
    d.setIndentWidth(kListIndentWidth);
    d.setDefaultFont(style.font);
    QAbstractTextDocumentLayout* layout = d.documentLayout();
    layout->registerHandler(inlineObjectType, doc->_painter.get());
    layout->registerHandler(blockObjectType, doc->_painter.get());
    // Built without a page size and in one edit block: nothing is laid out, and no cursor
    // measures its place, until the document is given the width it is shown at (setTextWidth).
    // Laid out while it grows, a paragraph of many formulas is shaped again with every piece.
    d.setPageSize(QSizeF(0, 0));
    const MarkdownPrePass pass = markdownPrePass(text, clozeGap);
    MarkdownDocumentBuilder builder(*doc, pass, text);
    builder.run();
    // Each paragraph keeps its shaped glyphs once laid out: painting it draws them instead of
    // shaping the text again (a body is laid out once for its width and painted many times).
    for (QTextBlock block = d.begin(); block.isValid(); block = block.next()) {
        if (QTextLayout* blockLayout = block.layout()) blockLayout->setCacheEnabled(true);
    }
    return doc;
}

int MarkdownDocument::gapSlot() const
{
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].kind == MarkdownSlotKind::clozeGap) return int(i);
    }
    return -1;
}

QRectF MarkdownDocument::slotRect(int index) const
{
    if (index < 0 || std::size_t(index) >= _slots.size()) return {};
    const MarkdownSlot& slot = _slots[std::size_t(index)];
    const QTextBlock block = _document->findBlock(slot.position);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return {};
    const int inBlock = slot.position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid()) return {};
    QTextCursor at(_document.get());
    at.setPosition(slot.position + 1);
    const QTextCharFormat format = at.charFormat();
    QSizeF size = _painter->intrinsicSize(_document.get(), slot.position, format);
    const qreal x = line.cursorToX(inBlock);
    const qreal baseline = layout->position().y() + line.y() + line.ascent();
    qreal top = baseline - size.height();
    if (format.objectType() == inlineObjectType) {
        top = baseline - MarkdownObjectPainter::inlineGeometry(slot, format).baseline;
        size.rwidth() -= MarkdownObjectPainter::trailingWidth(slot); // the punctuation is not the slot's
    }
    return QRectF(layout->position().x() + x, top, size.width(), size.height());
}

} // namespace qm

#include "markdown_document.moc"
