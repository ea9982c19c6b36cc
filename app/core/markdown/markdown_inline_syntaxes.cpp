#include "app/core/markdown/markdown_inline_syntaxes.h"

namespace qm {

namespace {

constexpr qsizetype kFenceMinRun = 3;
constexpr qsizetype kFenceMaxIndent = 3;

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

qsizetype lineEnd(const QString& text, qsizetype pos)
{
    const qsizetype nl = text.indexOf(QLatin1Char('\n'), pos);
    return nl < 0 ? text.size() : nl + 1;
}

// A fenced code block opening at the line that starts at `pos`: its length up to and
// including its closing fence line (or the end of the text), else 0.
qsizetype fencedBlockLength(const QString& text, qsizetype pos)
{
    qsizetype i = pos;
    while (i < text.size() && i - pos < kFenceMaxIndent && text.at(i) == QLatin1Char(' '))
        ++i;
    if (i >= text.size()) return 0;
    const QChar fence = text.at(i);
    if (fence != QLatin1Char('`') && fence != QLatin1Char('~')) return 0;
    const qsizetype run = runLength(text, i, fence);
    if (run < kFenceMinRun) return 0;
    const qsizetype openEnd = lineEnd(text, i);
    // A backtick fence's info string holds no backtick.
    if (fence == QLatin1Char('`') && text.mid(i + run, openEnd - i - run).contains(QLatin1Char('`')))
        return 0;
    qsizetype line = openEnd;
    while (line < text.size()) {
        const qsizetype end = lineEnd(text, line);
        qsizetype j = line;
        while (j < end && j - line < kFenceMaxIndent && text.at(j) == QLatin1Char(' '))
            ++j;
        const qsizetype closing = runLength(text, j, fence);
        if (closing >= run && text.mid(j + closing, end - j - closing).trimmed().isEmpty()) return end - pos;
        line = end;
    }
    return text.size() - pos;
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
    if (!text.mid(pos, 2).startsWith(QLatin1String("$$"))) return std::nullopt;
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

MarkdownPrePass markdownPrePass(const QString& text, std::optional<int> clozeGap)
{
    std::vector<std::unique_ptr<MarkdownInlineSyntax>> syntaxes;
    if (clozeGap) syntaxes.push_back(std::make_unique<ClozeGapHighlightSyntax>(*clozeGap));
    for (auto& s : buildMarkdownV1InlineSyntaxes())
        syntaxes.push_back(std::move(s));

    constexpr std::size_t kMaxElements =
        MarkdownPrePass::lastPlaceholder - MarkdownPrePass::firstPlaceholder + 1;
    MarkdownPrePass pass;
    QString& out = pass.markdown;
    out.reserve(text.size());
    const auto place = [&](MarkdownInlineElement element) -> bool {
        if (pass.elements.size() >= kMaxElements) return false;
        out += QChar(char16_t(MarkdownPrePass::firstPlaceholder + pass.elements.size()));
        pass.elements.push_back(std::move(element));
        return true;
    };

    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (i == 0 || text.at(i - 1) == QLatin1Char('\n')) {
            if (const qsizetype fenced = fencedBlockLength(text, i)) {
                out += QStringView(text).mid(i, fenced);
                i += fenced;
                continue;
            }
        }
        if (c == QLatin1Char('\\') && i + 1 < n && isAsciiPunctuation(text.at(i + 1))) {
            out += QStringView(text).mid(i, 2);
            i += 2;
            continue;
        }
        if (c == QLatin1Char('`')) {
            const qsizetype run = runLength(text, i, c);
            const qsizetype span = codeSpanLength(text, i, run);
            const qsizetype take = span > 0 ? span : run;
            out += QStringView(text).mid(i, take);
            i += take;
            continue;
        }
        if (MarkdownPrePass::isPlaceholder(c)) {
            if (!place({MarkdownElementTag::literal, QString(c), QString(c)}))
                out += QChar::ReplacementCharacter;
            ++i;
            continue;
        }
        bool matched = false;
        for (auto& syntax : syntaxes) {
            if (auto m = syntax->tryMatch(text, i)) {
                if (place(std::move(m->element))) {
                    i += m->length;
                    matched = true;
                }
                break;
            }
        }
        if (matched) continue;
        out += c;
        ++i;
    }
    return pass;
}

} // namespace qm
