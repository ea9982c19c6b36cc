#include "app/features/player/question/player_texts.h"

#include "app/core/attempts/player_types.h"

#include <QStringList>

namespace qm {

namespace {

constexpr qint64 kPvTextSecondsPerMinute = 60;
constexpr qint64 kPvTextSecondsPerHour = 3600;
const QChar kPvTextEnDash(0x2013);
const QChar kPvTextEmDash(0x2014);
const QString kPvTextDot = QStringLiteral(" \u00B7 ");

QString pvTwoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

qint64 pvWholeSeconds(std::chrono::milliseconds remaining)
{
    return std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
}

QString pvQuestionRange(qint64 first, qint64 last)
{
    if (first == last) return QStringLiteral("Question ") + QString::number(first);
    return QStringLiteral("Questions ") + QString::number(first) + kPvTextEnDash + QString::number(last);
}

} // namespace

QString PlayerTexts::timerLabel(std::optional<std::chrono::milliseconds> remaining)
{
    if (!remaining) return QStringLiteral("Untimed");
    const qint64 total = qMax<qint64>(0, pvWholeSeconds(*remaining));
    const qint64 h = total / kPvTextSecondsPerHour;
    const qint64 m = (total % kPvTextSecondsPerHour) / kPvTextSecondsPerMinute;
    const qint64 s = total % kPvTextSecondsPerMinute;
    if (h == 0) return pvTwoDigits(m) + QLatin1Char(':') + pvTwoDigits(s);
    return QString::number(h) + QLatin1Char(':') + pvTwoDigits(m) + QLatin1Char(':') + pvTwoDigits(s);
}

bool PlayerTexts::timerWarning(std::optional<std::chrono::milliseconds> remaining)
{
    return remaining && pvWholeSeconds(*remaining) <= warningSeconds;
}

QString PlayerTexts::timerSpoken(std::optional<std::chrono::milliseconds> remaining)
{
    return QStringLiteral("Time remaining ") + timerLabel(remaining);
}

QString PlayerTexts::refusedTitle(int count)
{
    if (count == 1) return QStringLiteral("The server did not accept 1 answer");
    return QStringLiteral("The server did not accept %1 answers").arg(count);
}

QString PlayerTexts::refusedLine(int number, const QString& sentence)
{
    return QStringLiteral("Question %1: ").arg(number) + sentence;
}

QString PlayerTexts::handedInWithoutRefused(const std::vector<int>& numbers, const QString& sentence)
{
    const QString start = QStringLiteral("Your attempt was submitted. ");
    if (numbers.empty()) return start.trimmed();
    if (numbers.size() == 1)
        return start + QStringLiteral("The server did not accept your answer to question %1: ").arg(numbers[0]) +
               sentence;
    QStringList listed;
    for (const int number : numbers)
        listed << QString::number(number);
    const QString last = listed.takeLast();
    return start + QStringLiteral("The server did not accept your answers to questions ") +
           listed.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last + QLatin1Char('.');
}

QString PlayerTexts::answeredTitle(int answered, int count)
{
    return QString::number(answered) + QStringLiteral(" of ") + QString::number(count) +
                                                      QStringLiteral(" answered");
}

QString PlayerTexts::positionTitle(int index, int count)
{
    return QStringLiteral("Question ") + QString::number(index + 1) +
                          QStringLiteral(" of ") + QString::number(count);
}

QString PlayerTexts::submitQuestion(int unanswered, int flagged)
{
    QStringList remarks;
    if (unanswered > 0)
        remarks << QString::number(unanswered) +
                       QStringLiteral(" unanswered question") +
                                      (unanswered == 1 ? QString() : QStringLiteral("s"));
    if (flagged > 0) remarks << QString::number(flagged) + QStringLiteral(" flagged for review");
    if (remarks.isEmpty()) return QStringLiteral("You have answered all questions. Submit now?");
    return QStringLiteral("You have ") + remarks.join(QStringLiteral(" and ")) +
                                                      QStringLiteral(". Submit anyway?");
}

QString PlayerTexts::optionLetter(int index) { return qm::optionLetter(std::nullopt, index); }

QString PlayerTexts::optionText(const qm::api::AttemptQuestionDtoOptionsInner& option)
{
    if (option.body && !option.body->isEmpty()) return *option.body;
    if (option.label && !option.label->isEmpty()) return *option.label;
    return {};
}

QString PlayerTexts::sectionTitle(const qm::api::TestSectionDto& section)
{
    const qint64 position = section.position.value_or(0);
    return QStringLiteral("SECTION ") + QChar(char16_t(u'A' + position)) + QLatin1Char(' ') + kPvTextEmDash +
                          QLatin1Char(' ') + section.name.value_or(QString());
}

QString PlayerTexts::sectionSubLine(const qm::api::TestSectionDto& section)
{
    const qint64 first = section.firstPosition.value_or(0);
    const qint64 last = section.lastPosition.value_or(0);
    const qint64 marks = section.marksPerQuestion.value_or(1);
    const QString each =
        marks == 1 ? QStringLiteral("1 mark each") : QString::number(marks) + QStringLiteral(" marks each");
    return pvQuestionRange(first + 1, last + 1) + kPvTextDot + each;
}

bool PlayerTexts::sectionIsShort(const qm::api::TestSectionDto& section)
{
    return section.supplied.value_or(0) < section.requested.value_or(0);
}

QString PlayerTexts::passageTitle(const std::optional<QString>& title)
{
    if (!title || title->isEmpty()) return QStringLiteral("Passage");
    return *title;
}

QString PlayerTexts::passageHeading(const std::optional<QString>& title, const std::optional<QString>& detail,
                                    int count)
{
    const QString shown = passageTitle(title);
    if (detail) return shown + kPvTextDot + *detail;
    if (count <= 0) return shown;
    return shown + kPvTextDot + QString::number(count) +
           (count == 1 ? QStringLiteral(" question") : QStringLiteral(" questions"));
}

QString PlayerTexts::passageMarker(int first, int last, const std::optional<QString>& title)
{
    const QString about = (!title || title->isEmpty()) ? QStringLiteral("the passage") : *title;
    if (first == last) return pvQuestionRange(first, last) + QStringLiteral(" is about ") + about;
    return pvQuestionRange(first, last) + QStringLiteral(" are about ") + about;
}

} // namespace qm
