#include "app/features/question_bank/question_block_parser.h"

#include <QRegularExpression>

namespace qm {

namespace {

using Re = QRegularExpression;

// The start of a line that opens a question: "12." "3)" "4-" "Q:" "Q5." "Question 6 -".
const Re& heading()
{
    static const Re re(
        QStringLiteral(R"(^[ \t]*(?:\d+[ \t]*[\.\)\-]|Q(?:uestion)?[ \t]*\d*[ \t]*[:\.\-])[ \t]*)"),
                       Re::MultilineOption | Re::CaseInsensitiveOption);
    return re;
}

// An option label at the start of a line; only capital A to D. Group 1 is the letter.
const Re& optionLabel()
{
    static const Re re(QStringLiteral(R"(^[ \t]*\(?([A-D])\)?[ \t]*[\.\)\-][ \t]*)"), Re::MultilineOption);
    return re;
}

const Re& topicLine()
{
    static const Re re(QStringLiteral(R"(^[ \t]*topic[ \t]*[:=\-][ \t]*(.+)$)"),
                                      Re::MultilineOption | Re::CaseInsensitiveOption);
    return re;
}

// "Answer: B", "ans - c", "Correct option = D"; the letter must end a word.
const Re& answerLine()
{
    static const Re re(QStringLiteral(
            R"(^[ \t]*(?:answer|ans|correct[ \t]*answer|correct[ \t]*option)[ \t]*[:=\-][ \t]*([A-D])\b.*$)"),
        Re::MultilineOption | Re::CaseInsensitiveOption);
    return re;
}

// A question number at the very start of a text.
const Re& leadingNumber()
{
    static const Re re(QStringLiteral(R"(^[ \t]*(?:Q(?:uestion)?[ \t]*)?(\d+)[ \t]*[\.\)\-:][ \t]*)"),
                                      Re::CaseInsensitiveOption);
    return re;
}

const Re& blankLines()
{
    static const Re re(QStringLiteral("\n[ \t]*\n+"));
    return re;
}

// The text with every unpaired surrogate replaced by U+FFFD, so the patterns can read it.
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

QString removed(const QString& text, const QRegularExpressionMatch& match)
{
    QString out = text;
    out.remove(match.capturedStart(0), match.capturedLength(0));
    return out;
}

struct Label
{
    QChar letter;
    qsizetype start;
    qsizetype end;
};

// Every option label of the body, in order.
std::vector<Label> labelsOf(const QString& body)
{
    std::vector<Label> labels;
    auto it = optionLabel().globalMatch(body);
    while (it.hasNext()) {
        const auto m = it.next();
        labels.push_back({m.capturedView(1).at(0).toUpper(), m.capturedStart(0), m.capturedEnd(0)});
    }
    return labels;
}

// A body without labels: a passage when it is long enough and names itself one.
bool namesAPassage(const QString& body)
{
    if (body.size() < 80) return false;
    for (const char* word : {"comprehension", "register", "cloze", "reading text", "passage"})
        if (body.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
    return false;
}

// Cheap tests that let most blocks skip a pattern that cannot match them.
bool mayHoldAnswer(const QString& block)
{
    return block.contains(QLatin1String("ans"), Qt::CaseInsensitive) ||
           block.contains(QLatin1String("correct"), Qt::CaseInsensitive);
}

bool mayHoldTopic(const QString& block)
{
    return block.contains(QLatin1String("topic"), Qt::CaseInsensitive);
}

} // namespace

QString QuestionBlockParser::stripLeadingNumber(const QString& text)
{
    const auto match = leadingNumber().match(text);
    return (match.hasMatch() ? removed(text, match) : text).trimmed();
}

std::vector<QString> QuestionBlockParser::chunk(const QString& text)
{
    std::vector<QString> blocks;
    std::vector<qsizetype> starts;
    auto it = heading().globalMatch(text);
    while (it.hasNext())
        starts.push_back(it.next().capturedStart(0));
    if (starts.size() < 2) {
        for (const QString& piece : text.split(blankLines())) {
            const QString trimmed = piece.trimmed();
            if (!trimmed.isEmpty()) blocks.push_back(trimmed);
        }
        return blocks;
    }
    if (starts.front() > 0) {
        const QString intro = text.left(starts.front()).trimmed();
        if (!intro.isEmpty()) blocks.push_back(intro);
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        const QString block = text.mid(starts[i], end - starts[i]).trimmed();
        if (!block.isEmpty()) blocks.push_back(block);
    }
    return blocks;
}

namespace {

std::optional<QuestionBlockParser::Read> readLabelled(const QString& body, const std::vector<Label>& labels)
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
    read.stem = QuestionBlockParser::stripLeadingNumber(
        QStringView(body).left(labels[*run].start).trimmed().toString());
    if (read.stem.isEmpty()) return std::nullopt;
    for (std::size_t j = 0; j < 4; ++j) {
        const Label& label = labels[*run + j];
        const qsizetype end = j < 3 ? labels[*run + j + 1].start : body.size();
        const QStringView option = QStringView(body).mid(label.end, end - label.end).trimmed();
        if (option.isEmpty()) return std::nullopt;
        read.options.push_back(option.toString());
    }
    return read;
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
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text = text.trimmed();
    if (text.isEmpty()) return result;

    std::optional<QString> passageKey;
    int counter = 0;
    for (const QString& block : chunk(text)) {
        std::optional<int> answerIndex;
        QString body = block;
        if (const auto answer = mayHoldAnswer(block) ? answerLine().match(block) : QRegularExpressionMatch();
            answer.hasMatch()) {
            answerIndex = answer.captured(1).at(0).toUpper().unicode() - u'A';
            body = removed(block, answer).trimmed();
        }
        std::optional<QString> topic;
        if (const auto line = mayHoldTopic(body) ? topicLine().match(body) : QRegularExpressionMatch();
            line.hasMatch()) {
            topic = line.captured(1).trimmed();
            body = removed(body, line).trimmed();
        }
        const std::vector<Label> labels = labelsOf(body);
        if (labels.empty() && namesAPassage(body)) {
            ParsedQuestion passage;
            passage.stem = stripLeadingNumber(body);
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
            result.failures.push_back({block, labels.empty() ? noOptions : notFourOptions});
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
