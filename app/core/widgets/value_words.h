#pragma once
// The words for the values the server sends as keys and many screens show: question types,
// difficulties, vetting states, outline levels, roles in a group or class or across the
// platform, member, upload, attempt and subscription states, plans and payment providers. A screen shows `words(table,
// value)` and never the key; a value the table does not know comes out in plain words
// ("SOME_NEW_STATE" → "Some new state"). A screen whose own description words a value
// differently keeps a WordTable of its own (format/word_table.h).
//
//   chip->setLabel(qm::words(qm::questionTypeWords(), question.questionType));
//   line->setText(qm::words(qm::subscriptionStatusWords(), QStringLiteral("PAST_DUE"))); // "Payment overdue"
#include "format/word_table.h"

#include <QString>

#include <optional>
#include <utility>

namespace qm {

const WordTable& questionTypeWords();
const WordTable& difficultyWords();
const WordTable& vettingStatusWords();
const WordTable& outlineLevelWords(); // COURSE, MODULE (a topic), SUBTOPIC, KP / KNOWLEDGE_POINT
const WordTable& spaceRoleWords();
const WordTable& platformRoleWords(); // a user's roles across the platform: SME, CURATOR, ADMIN …
const WordTable& memberStatusWords();
const WordTable& uploadStatusWords();
const WordTable& attemptStatusWords();
const WordTable& groupOriginWords();
const WordTable& subscriptionStatusWords();
const WordTable& subscriptionPlanWords();
const WordTable& paymentProviderWords();
const WordTable& jobStatusWords(); // RUNNING, DONE, FAILED …
const WordTable& sourceTypeWords(); // how a resource's text was read: SCANNED_PDF, FILE, …

// A role of any kind ("STUDENT", "COORDINATOR", "SME"): the platform's word, else a class's, else
// the key in plain words; a text that is no key ("Runs Biology 101") stands as it is.
QString roleWords(const QString& role);

inline QString words(const WordTable& table, const QString& value) { return table(value); }
inline QString words(const WordTable& table, const std::optional<QString>& value)
{
    return value ? table(*value) : QString();
}

// A generated enumeration's value, through its wire text.
template <class Enum>
QString words(const WordTable& table, const std::optional<Enum>& value)
{
    return value ? table(QString::fromLatin1(wireName(*value))) : QString();
}
template <class Enum, class = decltype(wireName(std::declval<Enum>()))>
QString words(const WordTable& table, Enum value)
{
    return table(QString::fromLatin1(wireName(value)));
}

} // namespace qm
