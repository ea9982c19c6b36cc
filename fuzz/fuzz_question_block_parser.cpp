// The question block parser on raw text: the first byte picks how the rest is read (UTF-8, or
// UTF-16 code units, which can hold lone surrogates). Any text must parse; each question has four
// non-empty options and an answer from 0 to 3 or none, each passage none of them; every failure
// names one of the two reasons; and a second parse of the same text gives the same result.
#include "app/features/question_bank/question_block_parser.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using qm::QuestionBlockParser;
    if (size == 0) return 0;
    QString text;
    const uint8_t mode = data[0];
    ++data;
    --size;
    if (mode & 1) {
        QList<char16_t> units(qsizetype(size / 2));
        if (!units.isEmpty()) std::memcpy(units.data(), data, size_t(units.size()) * 2);
        text = QString(reinterpret_cast<const QChar*>(units.constData()), units.size());
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    const qm::ParseResult first = QuestionBlockParser::parse(text);
    for (const qm::ParsedQuestion& q : first.questions) {
        if (q.isPassage) {
            if (!q.options.empty() || q.answerIndex || !q.passageKey || q.stem.isEmpty()) std::abort();
            continue;
        }
        if (q.options.size() != 4 || q.stem.isEmpty()) std::abort();
        for (const QString& option : q.options)
            if (option.isEmpty()) std::abort();
        if (q.answerIndex && (*q.answerIndex < 0 || *q.answerIndex > 3)) std::abort();
        if (!q.passageKey && q.passageOrder != 0) std::abort();
    }
    for (const qm::ParseFailure& f : first.failures) {
        if (f.block.isEmpty()) std::abort();
        if (f.reason != QuestionBlockParser::noOptions && f.reason != QuestionBlockParser::notFourOptions)
            std::abort();
    }
    if (!(QuestionBlockParser::parse(text) == first)) std::abort();
    return 0;
}
