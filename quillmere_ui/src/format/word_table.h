#pragma once
// Words for the values the server sends as keys ("SHORT_ANSWER", "PAST_DUE", "IN_PROGRESS"): a
// key never reaches the screen. A screen keeps one table per kind of value, with the words its
// screen's description gives, and plain English for the rest; a value the table does not know
// gets the table's neutral word when it has one, else the key in plain words ("KNOWLEDGE_POINT"
// → "Knowledge point"), never the key itself.
//
//   const qm::WordTable& questionTypes()
//   {
//       static const qm::WordTable table{{{QStringLiteral("SHORT_ANSWER"), QStringLiteral("Short answer")},
//                                         {QStringLiteral("MCQ"), QStringLiteral("Multiple choice")}}};
//       return table;
//   }
//   label->setText(questionTypes()(question.type));
//
//   static const qm::WordTable states{{...}, QStringLiteral("Other")};   // unknown: "Other"
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class WordTable
{
public:
    WordTable(std::initializer_list<std::pair<QString, QString>> words, QString unknown = {});

    // The word for `value` (matched exactly, then ignoring case); an unknown value gets the
    // neutral word, else plainWords(value). An empty value gives an empty text.
    QString operator()(const QString& value) const;
    QString word(const QString& value) const { return (*this)(value); }
    bool knows(const QString& value) const;
    // The table's own word for `value` (matched as above), or none: for a caller that tries
    // several tables, or keeps a text that is no key as it stands.
    std::optional<QString> lookup(const QString& value) const;

    // A key in plain words: "SHORT_ANSWER" → "Short answer", "inProgress" → "In progress",
    // "sme-approved" → "Sme approved".
    static QString plainWords(const QString& key);

private:
    const QString* find(const QString& value) const;
    std::vector<std::pair<QString, QString>> _words;
    QString _unknown;
};

} // namespace qm
