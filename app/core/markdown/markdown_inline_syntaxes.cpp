#include "app/core/markdown/markdown_inline_syntaxes.h"

#include <algorithm>
#include <cstdint>

#include <md4c.h>

namespace qm {

namespace {

const QRegularExpression& mathBlockPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\$\$([\s\S]+?)\$\$)"),
                                                      QRegularExpression::MultilineOption);
    return re;
}

const QRegularExpression& mathInlinePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\$([^\$\n]+?)\$)"),
                                                      QRegularExpression::MultilineOption);
    return re;
}

const QRegularExpression& underlinePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\+\+(?!\s)([^\n]+?)(?<!\s)\+\+)"),
                                                      QRegularExpression::MultilineOption);
    return re;
}

const QRegularExpression& blankLinePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\n[ \t]*\n)"));
    return re;
}

bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

std::optional<MarkdownInlineMatch> matchAt(const QRegularExpression& re, const QString& text, qsizetype pos,
                                           MarkdownElementTag tag)
{
    const QRegularExpressionMatch m =
        re.match(text, pos, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) return std::nullopt;
    const QString inner = m.captured(1);
    if (isBlank(inner)) return std::nullopt;
    return MarkdownInlineMatch{m.capturedLength(0), {tag, inner, m.captured(0)}};
}

bool isAsciiPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60) ||
           (u >= 0x7B && u <= 0x7E);
}

qsizetype runLength(const QString& text, qsizetype pos, QChar c)
{
    qsizetype end = pos;
    while (end < text.size() && text.at(end) == c)
        ++end;
    return end - pos;
}

// A code span opening with the backtick run at `pos`: its whole length, else 0 (the run is
// then literal backticks). A span ends at the first run of the same length within its
// paragraph.
qsizetype codeSpanLength(const QString& text, qsizetype pos, qsizetype run)
{
    qsizetype i = pos + run;
    while (i < text.size()) {
        const qsizetype next = text.indexOf(QLatin1Char('`'), i);
        if (next < 0) return 0;
        const qsizetype closing = runLength(text, next, QLatin1Char('`'));
        if (closing == run) {
            const QString inner = text.mid(pos + run, next - pos - run);
            if (blankLinePattern().match(inner).hasMatch()) return 0;
            return next + closing - pos;
        }
        i = next + closing;
    }
    return 0;
}

// ---- Each block's inline text, as md4c reads it ------------------------------------------
//
// md4c hands a block's text in pieces that point into the source; between two pieces of one
// line stand only inline marks (emphasis, brackets, backticks, escapes), and a line begins at
// its first character after the block's container marks ("> ", a list item's indentation, a
// table cell's pipe). A block's inline text is its lines so taken, joined by line breaks, with
// every character remembered at its place in the source.

// What a leaf block's lines are cut by.
enum class RunBlock {
    paragraph, // a paragraph, or the text of a tight list item
    heading,
    cell,
};

struct Piece
{
    MD_OFFSET begin = 0, end = 0; // UTF-8 offsets in the source
};

struct PieceRun
{
    RunBlock block = RunBlock::paragraph;
    std::vector<Piece> pieces;
};

// Collects the pieces of every block's text, block by block in document order. Code blocks
// hand their text whole: it is never ours.
class PieceCollector
{
public:
    explicit PieceCollector(const QByteArray& utf8) : _utf8(utf8) {}

    std::vector<PieceRun> collect()
    {
        MD_PARSER parser{};
        parser.abi_version = 0;
        parser.flags = markdownParserFlags();
        parser.enter_block = [](MD_BLOCKTYPE type, void*, void* self) {
            auto* c = static_cast<PieceCollector*>(self);
            c->flush();
            c->_blocks.push_back(type);
            c->_events.push_back(int(type) + 1);
            return 0;
        };
        parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
            auto* c = static_cast<PieceCollector*>(self);
            c->flush();
            if (!c->_blocks.empty()) c->_blocks.pop_back();
            c->_events.push_back(-(int(type) + 1));
            return 0;
        };
        parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        parser.text = [](MD_TEXTTYPE, const MD_CHAR* text, MD_SIZE size, void* self) {
            static_cast<PieceCollector*>(self)->piece(text, size);
            return 0;
        };
        md_parse(_utf8.constData(), MD_SIZE(_utf8.size()), &parser, this);
        flush();
        return std::move(_runs);
    }

    // The blocks md4c entered and left, in order (after collect).
    const std::vector<int>& blockEvents() const { return _events; }

private:
    void piece(const MD_CHAR* text, MD_SIZE size)
    {
        if (size == 0 || _blocks.empty()) return;
        const MD_BLOCKTYPE block = _blocks.back();
        if (block == MD_BLOCK_CODE || block == MD_BLOCK_HTML) return;
        // Soft and hard breaks and a few spaces come from md4c's own strings: not the source's.
        const auto at = std::uintptr_t(text);
        const auto begin = std::uintptr_t(_utf8.constData());
        if (at < begin || at + size > begin + std::uintptr_t(_utf8.size())) return;
        const auto offset = MD_OFFSET(at - begin);
        if (_current.pieces.empty()) {
            _current.block = block == MD_BLOCK_H                            ? RunBlock::heading
                             : block == MD_BLOCK_TD || block == MD_BLOCK_TH ? RunBlock::cell
                                                                            : RunBlock::paragraph;
        }
        if (!_current.pieces.empty() && _current.pieces.back().end == offset) {
            _current.pieces.back().end = offset + size;
        } else {
            _current.pieces.push_back({offset, offset + size});
        }
    }

    void flush()
    {
        if (_current.pieces.empty()) return;
        _runs.push_back(std::move(_current));
        _current = {};
    }

    const QByteArray& _utf8;
    std::vector<MD_BLOCKTYPE> _blocks;
    std::vector<int> _events;
    PieceRun _current;
    std::vector<PieceRun> _runs;
};

// A block's inline text and, for each of its characters, its index in the source text. A line
// break of the text stands at the source's line end.
struct InlineRun
{
    QString text;
    std::vector<qsizetype> at;
};

class InlineRunBuilder
{
public:
    InlineRunBuilder(const QString& source, const QByteArray& utf8) : _source(source), _utf8(utf8)
    {
        // UTF-8 offset -> UTF-16 index, for the offsets md4c gives; and where each line starts
        // (after "\n", "\r\n" or a lone "\r", as md4c breaks lines).
        _index.resize(std::size_t(utf8.size()) + 1);
        _lineStarts.push_back(0);
        qsizetype u = 0;
        for (qsizetype b = 0; b < utf8.size(); ++b) {
            _index[std::size_t(b)] = u;
            const auto c = uchar(utf8.at(b));
            if ((c & 0xC0) != 0x80) u += c >= 0xF0 ? 2 : 1; // a lead byte: one or two UTF-16 units
            if (c == '\n' || (c == '\r' && (b + 1 >= utf8.size() || utf8.at(b + 1) != '\n')))
                _lineStarts.push_back(b + 1);
        }
        _index[std::size_t(utf8.size())] = u;
    }

    InlineRun build(const PieceRun& run) const
    {
        InlineRun out;
        std::size_t previousLine = 0;
        bool first = true;
        for (std::size_t i = 0; i < run.pieces.size();) {
            // The pieces of one line.
            const std::size_t line = lineOf(run.pieces[i].begin);
            std::size_t j = i;
            while (j + 1 < run.pieces.size() && lineOf(run.pieces[j + 1].begin) == line)
                ++j;
            const bool last = j + 1 == run.pieces.size();
            if (!first && line <= previousLine) { // md4c hands a block's text in order
                i = j + 1;
                continue;
            }
            if (!first) {
                // Lines of the block that hold marks only lie between.
                for (std::size_t between = previousLine + 1; between < line; ++between) {
                    appendBreak(out, lineEnd(between - 1));
                    const qsizetype begin = markOnlyLineStart(between);
                    appendLine(out, begin, qMax(begin, trimmedEnd(begin, lineEnd(between))), false);
                }
                appendBreak(out, lineEnd(line - 1));
            }
            const qsizetype begin = contentStart(run.pieces[i].begin, _lineStarts[line]);
            qsizetype end = trimmedEnd(begin, lineEnd(line));
            if (run.block == RunBlock::cell) end = cellEnd(run.pieces[j].end, end);
            if (run.block == RunBlock::heading && last) end = withoutClosingHashes(begin, end);
            appendLine(out, begin, qMax(begin, end), run.block == RunBlock::cell);
            previousLine = line;
            first = false;
            i = j + 1;
        }
        return out;
    }

private:
    char at(qsizetype b) const { return _utf8.at(b); }
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
    // Marks that may open a line's text before its first piece: emphasis, code, link and image
    // openers, an autolink's bracket, an escape's backslash.
    static bool isOpeningMark(char c)
    {
        switch (c) {
        case '*':
        case '_':
        case '~':
        case '`':
        case '[':
        case '!':
        case '<':
        case '\\':
            return true;
        default:
            return false;
        }
    }

    std::size_t lineOf(qsizetype b) const
    {
        return std::size_t(std::upper_bound(_lineStarts.begin(), _lineStarts.end(), b) -
                           _lineStarts.begin()) -
               1;
    }
    // Where the line's break stands (its "\r" or "\n"), or the end of the source.
    qsizetype lineEnd(std::size_t line) const
    {
        if (line + 1 >= _lineStarts.size()) return _utf8.size();
        qsizetype end = _lineStarts[line + 1] - 1;
        if (end > _lineStarts[line] && at(end) == '\n' && at(end - 1) == '\r') --end;
        return end;
    }
    qsizetype trimmedEnd(qsizetype begin, qsizetype end) const
    {
        while (end > begin && isBlank(at(end - 1)))
            --end;
        return end;
    }

    // Back from the line's first piece over the marks that open it, never into the container
    // marks before them ("> ", "- ", "1. ", a pipe, a heading's "#"). A "*" before a blank opens
    // no emphasis: it is a list item's bullet.
    qsizetype contentStart(qsizetype firstPiece, qsizetype lineStart) const
    {
        qsizetype b = firstPiece;
        while (b > lineStart &&
               (isBlank(at(b - 1)) || (isOpeningMark(at(b - 1)) && !(at(b - 1) == '*' && isBlank(at(b))))))
            --b;
        while (b < firstPiece && isBlank(at(b)))
            ++b;
        return b;
    }

    // A line of marks only ("**", "![](…)"): after its quote markers and indentation.
    qsizetype markOnlyLineStart(std::size_t line) const
    {
        qsizetype b = _lineStarts[line];
        const qsizetype end = lineEnd(line);
        while (b < end && (isBlank(at(b)) || at(b) == '>'))
            ++b;
        return b;
    }

    // A cell ends at the first pipe after its last piece that no backslash escapes.
    qsizetype cellEnd(qsizetype lastPiece, qsizetype lineEnd) const
    {
        qsizetype b = lastPiece;
        while (b < lineEnd && !(at(b) == '|' && b > 0 && at(b - 1) != '\\'))
            ++b;
        return trimmedEnd(lastPiece, b);
    }

    // An ATX heading's closing run of "#" (after a blank, or the whole text) is not its text.
    qsizetype withoutClosingHashes(qsizetype begin, qsizetype end) const
    {
        qsizetype before = begin;
        while (before > 0 && isBlank(at(before - 1)))
            --before;
        if (before == 0 || at(before - 1) != '#') return end; // a setext heading
        qsizetype b = end;
        while (b > begin && at(b - 1) == '#')
            --b;
        if (b == end || (b > begin && !isBlank(at(b - 1)))) return end;
        return trimmedEnd(begin, b);
    }

    void appendBreak(InlineRun& out, qsizetype lineBreak) const
    {
        out.text += QLatin1Char('\n');
        out.at.push_back(_index[std::size_t(lineBreak)]);
    }

    // The source characters of [begin, end); in a table cell "\|" is a pipe of the text.
    void appendLine(InlineRun& out, qsizetype begin, qsizetype end, bool cell) const
    {
        const qsizetype from = _index[std::size_t(begin)];
        const qsizetype to = _index[std::size_t(end)];
        const QStringView line = QStringView(_source).mid(from, to - from);
        if (!cell || !line.contains(QLatin1String("\\|"))) {
            out.text += line;
            for (qsizetype k = from; k < to; ++k)
                out.at.push_back(k);
            return;
        }
        for (qsizetype k = from; k < to; ++k) {
            if (_source.at(k) == QLatin1Char('\\') && k + 1 < to && _source.at(k + 1) == QLatin1Char('|'))
                continue;
            out.text += _source.at(k);
            out.at.push_back(k);
        }
    }

    const QString& _source;
    const QByteArray& _utf8;
    std::vector<qsizetype> _index;
    std::vector<qsizetype> _lineStarts;
};

// A match of a syntax in the source: the source characters [begin, end) become the element.
struct SourceMatch
{
    qsizetype begin = 0, end = 0;
    MarkdownInlineElement element;
    bool inBracketBlock = false; // its block's text opens with "[": it may be a link definition
};

// The syntaxes tried at every position of one block's text, left to right. A code span or a
// backslash escape that starts earlier wins, so "\$5" is text and "`$x$`" is code.
void matchRun(const InlineRun& run, const QString& source,
              std::vector<std::unique_ptr<MarkdownInlineSyntax>>& syntaxes, std::vector<SourceMatch>& out)
{
    const QString& text = run.text;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < n && isAsciiPunctuation(text.at(i + 1))) {
            i += 2;
            continue;
        }
        if (c == QLatin1Char('`')) {
            const qsizetype run = runLength(text, i, c);
            const qsizetype span = codeSpanLength(text, i, run);
            i += span > 0 ? span : run;
            continue;
        }
        if (c != QLatin1Char('$') && c != QLatin1Char('+') && c != QLatin1Char('(') &&
            c != QLatin1Char('*')) {
            ++i;
            continue;
        }
        bool matched = false;
        for (auto& syntax : syntaxes) {
            if (auto m = syntax->tryMatch(text, i)) {
                const qsizetype begin = run.at[std::size_t(i)];
                const qsizetype end = run.at[std::size_t(i + m->length - 1)] + 1;
                m->element.source = source.mid(begin, end - begin);
                out.push_back({begin, end, std::move(m->element), text.startsWith(QLatin1Char('['))});
                i += m->length;
                matched = true;
                break;
            }
        }
        if (!matched) ++i;
    }
}

// The blocks md4c enters and leaves in `text`, as the collector records them.
std::vector<int> blockEventsOf(const QString& text)
{
    std::vector<int> events;
    const QByteArray utf8 = text.toUtf8();
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = markdownParserFlags();
    parser.enter_block = [](MD_BLOCKTYPE type, void*, void* self) {
        static_cast<std::vector<int>*>(self)->push_back(int(type) + 1);
        return 0;
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
        static_cast<std::vector<int>*>(self)->push_back(-(int(type) + 1));
        return 0;
    };
    parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.text = [](MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) { return 0; };
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &events);
    return events;
}

// Whether taking a match out of the text could change the blocks around it: a backtick of what
// would otherwise open a fence (a backtick fence's info string holds none), a pipe that counts a
// table row's cells, a line break that joins a paragraph's lines into one (md4c reads a table
// header only from a paragraph of one line; without a pipe in the text there is no table), or
// any match of a paragraph that opens with "[" (taking out a blank can make "[a]: b c" a link
// definition).
bool mayShapeBlocks(const SourceMatch& m, bool textHasPipe)
{
    const QString& s = m.element.source;
    return m.inBracketBlock || s.contains(QLatin1Char('`')) || s.contains(QLatin1Char('|')) ||
           (textHasPipe && (s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'))));
}

// The source with every match replaced by its placeholder; a private-use character of the
// source itself becomes a literal element, so every placeholder md4c hands back is ours.
MarkdownPrePass placeholdersFor(const QString& text, const std::vector<SourceMatch>& matches)
{
    constexpr std::size_t kMaxElements =
        MarkdownPrePass::lastPlaceholder - MarkdownPrePass::firstPlaceholder + 1;
    MarkdownPrePass pass;
    QString& out = pass.markdown;
    out.reserve(text.size());
    const auto place = [&](const MarkdownInlineElement& element) -> bool {
        if (pass.elements.size() >= kMaxElements) return false;
        out += QChar(char16_t(MarkdownPrePass::firstPlaceholder + pass.elements.size()));
        pass.elements.push_back(element);
        return true;
    };
    // Copies [from, to) of the source, each of its private-use characters as a literal element.
    const auto copy = [&](qsizetype from, qsizetype to) {
        qsizetype k = from;
        for (qsizetype p = from; p < to; ++p) {
            const QChar c = text.at(p);
            if (!MarkdownPrePass::isPlaceholder(c)) continue;
            out += QStringView(text).mid(k, p - k);
            if (!place({MarkdownElementTag::literal, QString(c), QString(c)}))
                out += QChar::ReplacementCharacter;
            k = p + 1;
        }
        out += QStringView(text).mid(k, to - k);
    };
    qsizetype i = 0;
    for (const SourceMatch& m : matches) {
        if (m.begin < i) continue; // never the case: the matches of the blocks do not overlap
        copy(i, m.begin);
        i = m.begin;
        if (place(m.element)) i = m.end;
    }
    copy(i, text.size());
    return pass;
}

// Whether any syntax could match in `text` at all: most question text holds none of them.
bool mayHoldSyntax(const QString& text, std::optional<int> clozeGap)
{
    return text.contains(QLatin1Char('$')) || text.contains(QLatin1String("++")) ||
           (clozeGap && text.contains(QLatin1Char('(')));
}

} // namespace

QString markdownElementTagName(MarkdownElementTag tag)
{
    switch (tag) {
    case MarkdownElementTag::mathInline:
        return QStringLiteral("math-inline");
    case MarkdownElementTag::mathBlock:
        return QStringLiteral("math-block");
    case MarkdownElementTag::underline:
        return QStringLiteral("underline");
    case MarkdownElementTag::clozeGap:
        return QStringLiteral("cloze-gap");
    case MarkdownElementTag::literal:
        break;
    }
    return QStringLiteral("literal");
}

std::optional<MarkdownInlineMatch> MathBlockSyntax::tryMatch(const QString& text, qsizetype pos)
{
    if (pos + 1 >= text.size() || text.at(pos) != QLatin1Char('$') || text.at(pos + 1) != QLatin1Char('$'))
        return std::nullopt;
    auto match = matchAt(mathBlockPattern(), text, pos, MarkdownElementTag::mathBlock);
    // Display math lives inside one paragraph: a blank line ends it.
    if (match && blankLinePattern().match(match->element.text).hasMatch()) return std::nullopt;
    return match;
}

std::optional<MarkdownInlineMatch> MathInlineSyntax::tryMatch(const QString& text, qsizetype pos)
{
    if (text.at(pos) != QLatin1Char('$')) return std::nullopt;
    return matchAt(mathInlinePattern(), text, pos, MarkdownElementTag::mathInline);
}

std::optional<MarkdownInlineMatch> UnderlineInlineSyntax::tryMatch(const QString& text, qsizetype pos)
{
    if (text.at(pos) != QLatin1Char('+')) return std::nullopt;
    return matchAt(underlinePattern(), text, pos, MarkdownElementTag::underline);
}

namespace {

QRegularExpression clozeGapPattern(int gap)
{
    return QRegularExpression(QStringLiteral(R"((?:\*\*)?\(\s*)") + QString::number(gap) +
                                             QStringLiteral(R"(\s*\)(?:\*\*)?(?=\s*(?:\\?_){3,}))"),
                                                            QRegularExpression::MultilineOption);
}

} // namespace

ClozeGapHighlightSyntax::ClozeGapHighlightSyntax(int gap) : _gap(gap), _pattern(clozeGapPattern(gap)) {}

QString ClozeGapHighlightSyntax::spokenLabel(int gap)
{
    return QStringLiteral("gap (%1), this question").arg(gap);
}

QString ClozeGapHighlightSyntax::withSpokenGap(const QString& text, int gap)
{
    const QRegularExpressionMatch m = clozeGapPattern(gap).match(text);
    if (!m.hasMatch()) return text;
    QString spoken = text;
    return spoken.replace(m.capturedStart(0), m.capturedLength(0), spokenLabel(gap));
}

std::optional<MarkdownInlineMatch> ClozeGapHighlightSyntax::tryMatch(const QString& text, qsizetype pos)
{
    if (_matched) return std::nullopt;
    const QChar c = text.at(pos);
    if (c != QLatin1Char('*') && c != QLatin1Char('(')) return std::nullopt;
    const QRegularExpressionMatch m = _pattern.match(text, pos, QRegularExpression::NormalMatch,
                                                     QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) return std::nullopt;
    _matched = true;
    const QString label = QLatin1Char('(') + QString::number(_gap) + QLatin1Char(')');
    return MarkdownInlineMatch{m.capturedLength(0), {MarkdownElementTag::clozeGap, label, m.captured(0)}};
}

std::vector<std::unique_ptr<MarkdownInlineSyntax>> buildMarkdownV1InlineSyntaxes()
{
    std::vector<std::unique_ptr<MarkdownInlineSyntax>> syntaxes;
    syntaxes.push_back(std::make_unique<MathBlockSyntax>());
    syntaxes.push_back(std::make_unique<MathInlineSyntax>());
    syntaxes.push_back(std::make_unique<UnderlineInlineSyntax>());
    return syntaxes;
}

const MarkdownInlineElement* MarkdownPrePass::elementAt(QChar c) const
{
    if (!isPlaceholder(c)) return nullptr;
    const std::size_t index = c.unicode() - firstPlaceholder;
    return index < elements.size() ? &elements[index] : nullptr;
}

QString MarkdownPrePass::restored(const QString& text) const
{
    if (elements.empty()) return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (const MarkdownInlineElement* e = elementAt(c)) {
            out += e->source;
        } else {
            out += c;
        }
    }
    return out;
}

unsigned markdownParserFlags() { return MD_DIALECT_GITHUB | MD_FLAG_NOHTML; }

MarkdownPrePass markdownPrePass(const QString& text, std::optional<int> clozeGap)
{
    if (!mayHoldSyntax(text, clozeGap)) return placeholdersFor(text, {});
    std::vector<std::unique_ptr<MarkdownInlineSyntax>> syntaxes;
    if (clozeGap) syntaxes.push_back(std::make_unique<ClozeGapHighlightSyntax>(*clozeGap));
    for (auto& s : buildMarkdownV1InlineSyntaxes())
        syntaxes.push_back(std::move(s));
    const QByteArray utf8 = text.toUtf8();
    PieceCollector collector(utf8);
    const std::vector<PieceRun> runs = collector.collect();
    const InlineRunBuilder builder(text, utf8);
    std::vector<SourceMatch> matches;
    for (const PieceRun& run : runs)
        matchRun(builder.build(run), text, syntaxes, matches);
    // Blocks come in the order of the source, cells of a row from left to right.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const SourceMatch& a, const SourceMatch& b) { return a.begin < b.begin; });

    MarkdownPrePass pass = placeholdersFor(text, matches);
    const bool textHasPipe = text.contains(QLatin1Char('|'));
    const auto shapesBlocks = [textHasPipe](const SourceMatch& m) { return mayShapeBlocks(m, textHasPipe); };
    if (std::none_of(matches.begin(), matches.end(), shapesBlocks)) return pass;
    // A formula that took the backtick out of "```a `b" made it a fence: such matches stay text
    // (md4c's blocks are read again only when a match could have changed them).
    if (blockEventsOf(pass.markdown) == collector.blockEvents()) return pass;
    matches.erase(std::remove_if(matches.begin(), matches.end(), shapesBlocks), matches.end());
    pass = placeholdersFor(text, matches);
    if (blockEventsOf(pass.markdown) == collector.blockEvents()) return pass;
    return placeholdersFor(text, {});
}

} // namespace qm
