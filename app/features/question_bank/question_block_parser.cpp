#include "app/features/question_bank/question_block_parser.h"

#include <QRegularExpression>

#include <cstring>
#include <string_view>

namespace qm {

namespace {

// The text is read one line at a time: a line ends at "\n" only. Every line pattern starts at
// the beginning of a line and never reaches past its end, so reading each line on its own finds
// exactly the matches a multi-line pattern would find in the whole text. The lines are read by
// hand, character by character: most lines are told apart by their first character, and no line
// costs more than one pass over its opening characters.

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isAsciiWordCharacter(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

// Whether `c` is the lower-case ASCII letter `lower` in any case, as case-insensitive matching
// reads it here (the patterns' and QString's alike, which also take the long s for "s"); any
// other character of a word matches only itself.
bool sameLetter(QChar c, char lower)
{
    const char16_t u = c.unicode();
    if (lower < 'a' || lower > 'z') return u == char16_t(lower);
    return (u < 128 && char16_t(u | 0x20) == char16_t(lower)) || (lower == 's' && u == 0x017F);
}

qsizetype skipBlanks(QStringView s, qsizetype at)
{
    while (at < s.size() && isBlank(s[at]))
        ++at;
    return at;
}

qsizetype skipDigits(QStringView s, qsizetype at)
{
    while (at < s.size() && isDigit(s[at]))
        ++at;
    return at;
}

// Where `word` (lower case) ends when it is written at `at` in any case; -1 when it is not.
qsizetype afterWord(QStringView s, qsizetype at, const char* word)
{
    for (; *word; ++word, ++at)
        if (at >= s.size() || !sameLetter(s[at], *word)) return -1;
    return at;
}

bool isOneOf(QStringView s, qsizetype at, const char16_t* marks)
{
    if (at >= s.size()) return false;
    for (; *marks; ++marks)
        if (s[at] == QChar(*marks)) return true;
    return false;
}

// Calls `visit(start, line)` for each line of `text`, in order, until it gives true.
template <class Visit>
void forEachLine(QStringView text, Visit&& visit)
{
    const std::u16string_view chars(text.utf16(), std::size_t(text.size()));
    std::size_t start = 0;
    while (start <= chars.size()) {
        std::size_t end = chars.find(u'\n', start);
        if (end == std::u16string_view::npos) end = chars.size();
        if (visit(qsizetype(start), text.mid(qsizetype(start), qsizetype(end - start)))) return;
        start = end + 1;
    }
}

// Whether `text` holds `word` (lower case) written in any case.
bool containsWord(QStringView text, const char* word)
{
    const auto length = qsizetype(std::strlen(word));
    for (qsizetype at = 0; at + length <= text.size(); ++at)
        if (sameLetter(text[at], word[0]) && afterWord(text, at, word) >= 0) return true;
    return false;
}

const QRegularExpression& blankLines()
{
    static const QRegularExpression re(QStringLiteral("\n[ \t]*\n+"));
    return re;
}

// The text with every unpaired surrogate replaced by U+FFFD.
QString validUtf16(const QString& text)
{
    if (text.isValidUtf16()) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
        } else if (c.isSurrogate()) {
            out.append(QChar::ReplacementCharacter);
        } else {
            out.append(c);
        }
    }
    return out;
}

// The text without [from, to), trimmed.
QString removed(QStringView text, qsizetype from, qsizetype to)
{
    QString out;
    out.reserve(text.size() - (to - from));
    out.append(text.left(from));
    out.append(text.mid(to));
    return std::move(out).trimmed();
}

struct Label
{
    QChar letter;
    qsizetype start;
    qsizetype end;
};

// Every option label of the body, in order (at most one a line, at its start).
std::vector<Label> labelsOf(QStringView body)
{
    std::vector<Label> labels;
    forEachLine(body, [&labels](qsizetype start, QStringView line) {
        if (const auto label = QuestionBlockParser::optionLabelOf(line))
            labels.push_back({label->letter, start, start + label->end});
        return false;
    });
    return labels;
}

// A body without labels: a passage when it is long enough and names itself one.
bool namesAPassage(QStringView body)
{
    if (body.size() < 80) return false;
    for (const char* word : {"comprehension", "register", "cloze", "reading text", "passage"})
        if (containsWord(body, word)) return true;
    return false;
}

} // namespace

bool QuestionBlockParser::isHeadingLine(QStringView line)
{
    qsizetype at = skipBlanks(line, 0);
    if (at == line.size()) return false;
    if (isDigit(line[at])) {
        at = skipBlanks(line, skipDigits(line, at));
        return isOneOf(line, at, u".)-");
    }
    if (!sameLetter(line[at], 'q')) return false;
    ++at;
    // "uestion" is optional; without it the next character would have to be a blank, a digit
    // or a mark, which "u" is not, so taking it when it is there is the only reading.
    if (const qsizetype after = afterWord(line, at, "uestion"); after >= 0) at = after;
    at = skipBlanks(line, skipDigits(line, skipBlanks(line, at)));
    return isOneOf(line, at, u":.-");
}

std::optional<QuestionBlockParser::LineLabel> QuestionBlockParser::optionLabelOf(QStringView line)
{
    qsizetype at = skipBlanks(line, 0);
    if (at < line.size() && line[at] == u'(') ++at;
    if (at >= line.size() || line[at] < u'A' || line[at] > u'D') return std::nullopt;
    const QChar letter = line[at++];
    // The blanks, then the mark, then the blanks after it; -1 without a mark.
    const auto markFrom = [line](qsizetype from) -> qsizetype {
        from = skipBlanks(line, from);
        return isOneOf(line, from, u".)-") ? skipBlanks(line, from + 1) : -1;
    };
    // The optional ")" is taken first; when no mark follows it, it is read as the mark itself.
    if (at < line.size() && line[at] == u')') {
        if (const qsizetype end = markFrom(at + 1); end >= 0) return LineLabel{letter, end};
    }
    if (const qsizetype end = markFrom(at); end >= 0) return LineLabel{letter, end};
    return std::nullopt;
}

std::optional<QStringView> QuestionBlockParser::topicOf(QStringView line)
{
    qsizetype at = afterWord(line, skipBlanks(line, 0), "topic");
    if (at < 0) return std::nullopt;
    at = skipBlanks(line, at);
    if (!isOneOf(line, at, u":=-")) return std::nullopt;
    const qsizetype afterMark = at + 1;
    at = skipBlanks(line, afterMark);
    if (at < line.size()) return line.mid(at);
    // Only blanks after the mark: the topic takes the last of them.
    if (line.size() > afterMark) return line.mid(line.size() - 1);
    return std::nullopt;
}

std::optional<QChar> QuestionBlockParser::answerOf(QStringView line)
{
    const qsizetype start = skipBlanks(line, 0);
    // "answer" before "ans": when "answer" is written, "ans" leaves a "w" that no mark follows.
    qsizetype at = afterWord(line, start, "answer");
    if (at < 0) at = afterWord(line, start, "ans");
    if (at < 0) {
        if (qsizetype correct = afterWord(line, start, "correct"); correct >= 0) {
            correct = skipBlanks(line, correct);
            at = afterWord(line, correct, "answer");
            if (at < 0) at = afterWord(line, correct, "option");
        }
    }
    if (at < 0) return std::nullopt;
    at = skipBlanks(line, at);
    if (!isOneOf(line, at, u":=-")) return std::nullopt;
    at = skipBlanks(line, at + 1);
    if (at >= line.size()) return std::nullopt;
    const QChar letter = line[at];
    if (!((letter >= u'A' && letter <= u'D') || (letter >= u'a' && letter <= u'd'))) return std::nullopt;
    // The letter must end a word.
    if (at + 1 < line.size() && isAsciiWordCharacter(line[at + 1])) return std::nullopt;
    return letter;
}

qsizetype QuestionBlockParser::leadingNumberLength(QStringView text)
{
    qsizetype at = skipBlanks(text, 0);
    if (at < text.size() && sameLetter(text[at], 'q')) {
        ++at;
        if (const qsizetype after = afterWord(text, at, "uestion"); after >= 0) at = after;
        at = skipBlanks(text, at);
    }
    const qsizetype digits = at;
    at = skipDigits(text, at);
    if (at == digits) return 0;
    at = skipBlanks(text, at);
    if (!isOneOf(text, at, u".)-:")) return 0;
    return skipBlanks(text, at + 1);
}

QString QuestionBlockParser::stripLeadingNumber(const QString& text)
{
    const qsizetype length = leadingNumberLength(text);
    return (length > 0 ? text.mid(length) : text).trimmed();
}

namespace {

// The blocks of the text, as views into it.
std::vector<QStringView> blocksOf(QStringView text)
{
    std::vector<QStringView> blocks;
    std::vector<qsizetype> starts;
    forEachLine(text, [&starts](qsizetype start, QStringView line) {
        if (QuestionBlockParser::isHeadingLine(line)) starts.push_back(start);
        return false;
    });
    if (starts.size() < 2) {
        for (const QStringView piece : text.split(blankLines())) {
            const QStringView trimmed = piece.trimmed();
            if (!trimmed.isEmpty()) blocks.push_back(trimmed);
        }
        return blocks;
    }
    blocks.reserve(starts.size() + 1);
    if (starts.front() > 0) {
        const QStringView intro = text.left(starts.front()).trimmed();
        if (!intro.isEmpty()) blocks.push_back(intro);
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        const QStringView block = text.mid(starts[i], end - starts[i]).trimmed();
        if (!block.isEmpty()) blocks.push_back(block);
    }
    return blocks;
}

} // namespace

std::vector<QString> QuestionBlockParser::chunk(const QString& text)
{
    std::vector<QString> blocks;
    for (const QStringView block : blocksOf(text))
        blocks.push_back(block.toString());
    return blocks;
}

namespace {

std::optional<QuestionBlockParser::Read> readLabelled(QStringView body, const std::vector<Label>& labels)
{
    if (labels.size() < 4) return std::nullopt;
    // The latest run reading A, B, C, D wins, so a stem that itself holds labelled lines still
    // reads as long as the real options come last.
    std::optional<std::size_t> run;
    for (std::size_t i = labels.size() - 4 + 1; i-- > 0;) {
        if (labels[i].letter == u'A' && labels[i + 1].letter == u'B' && labels[i + 2].letter == u'C' &&
            labels[i + 3].letter == u'D') {
            run = i;
            break;
        }
    }
    if (!run) return std::nullopt;
    QuestionBlockParser::Read read;
    const QStringView stem = body.left(labels[*run].start).trimmed();
    read.stem = stem.mid(QuestionBlockParser::leadingNumberLength(stem)).trimmed().toString();
    if (read.stem.isEmpty()) return std::nullopt;
    read.options.reserve(4);
    for (std::size_t j = 0; j < 4; ++j) {
        const Label& label = labels[*run + j];
        const qsizetype end = j < 3 ? labels[*run + j + 1].start : body.size();
        const QStringView option = body.mid(label.end, end - label.end).trimmed();
        if (option.isEmpty()) return std::nullopt;
        read.options.push_back(option.toString());
    }
    return read;
}

// The first line of `text` that `read` reads, as its start, end and reading.
template <class Reading, class Read>
std::optional<std::pair<std::pair<qsizetype, qsizetype>, Reading>> firstLine(QStringView text, Read read)
{
    std::optional<std::pair<std::pair<qsizetype, qsizetype>, Reading>> found;
    forEachLine(text, [&](qsizetype start, QStringView line) {
        if (auto reading = read(line)) found.emplace(std::pair{start, start + line.size()}, *reading);
        return found.has_value();
    });
    return found;
}

} // namespace

std::optional<QuestionBlockParser::Read> QuestionBlockParser::parseOne(const QString& body)
{
    return readLabelled(body, labelsOf(body));
}

ParseResult QuestionBlockParser::parse(const QString& pasted)
{
    ParseResult result;
    QString text = validUtf16(pasted);
    if (text.contains(u'\r')) text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text = text.trimmed();
    if (text.isEmpty()) return result;

    std::optional<QString> passageKey;
    int counter = 0;
    for (const QStringView block : blocksOf(text)) {
        // The body is a view of the block until a line is taken out of it.
        QString owned;
        QStringView body = block;
        std::optional<int> answerIndex;
        if (const auto answer = firstLine<QChar>(block, &QuestionBlockParser::answerOf)) {
            answerIndex = answer->second.toUpper().unicode() - u'A';
            owned = removed(block, answer->first.first, answer->first.second);
            body = owned;
        }
        std::optional<QString> topic;
        if (const auto line = firstLine<QStringView>(body, &QuestionBlockParser::topicOf)) {
            topic = line->second.trimmed().toString();
            QString rest = removed(body, line->first.first, line->first.second);
            owned = std::move(rest);
            body = owned;
        }
        const std::vector<Label> labels = labelsOf(body);
        if (labels.empty() && namesAPassage(body)) {
            ParsedQuestion passage;
            passage.stem = body.mid(leadingNumberLength(body)).trimmed().toString();
            passage.topic = topic;
            passage.isPassage = true;
            passageKey = QString::number(qHash(passage.stem, 0));
            passage.passageKey = passageKey;
            counter = 0;
            result.questions.push_back(std::move(passage));
            continue;
        }
        auto read = readLabelled(body, labels);
        if (!read) {
            result.failures.push_back({block.toString(), labels.empty() ? noOptions : notFourOptions});
            continue;
        }
        ParsedQuestion question;
        question.stem = std::move(read->stem);
        question.options = std::move(read->options);
        question.answerIndex = answerIndex;
        question.topic = topic;
        question.passageKey = passageKey;
        if (passageKey) question.passageOrder = counter++;
        result.questions.push_back(std::move(question));
    }
    return result;
}

} // namespace qm
