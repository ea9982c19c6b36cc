#include "format/word_table.h"

namespace qm {

WordTable::WordTable(std::initializer_list<std::pair<QString, QString>> words, QString unknown)
    : _words(words), _unknown(std::move(unknown))
{}

const QString* WordTable::find(const QString& value) const
{
    for (const auto& [key, word] : _words)
        if (key == value) return &word;
    for (const auto& [key, word] : _words)
        if (key.compare(value, Qt::CaseInsensitive) == 0) return &word;
    return nullptr;
}

bool WordTable::knows(const QString& value) const { return find(value) != nullptr; }

std::optional<QString> WordTable::lookup(const QString& value) const
{
    if (const QString* word = find(value.trimmed())) return *word;
    return std::nullopt;
}

QString WordTable::operator()(const QString& value) const
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty()) return {};
    if (const QString* word = find(trimmed)) return *word;
    if (!_unknown.isEmpty()) return _unknown;
    return plainWords(trimmed);
}

QString WordTable::plainWords(const QString& key)
{
    QString words;
    QChar previous;
    for (const QChar c : key.trimmed()) {
        if (c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char(' ')) {
            if (!words.isEmpty() && !words.endsWith(QLatin1Char(' '))) words += QLatin1Char(' ');
        } else {
            // A capital after a small letter starts a word ("inProgress").
            if (c.isUpper() && previous.isLower() && !words.endsWith(QLatin1Char(' '))) words += QLatin1Char(' ');
            words += c.toLower();
        }
        previous = c;
    }
    words = words.trimmed();
    if (!words.isEmpty()) words[0] = words[0].toUpper();
    return words;
}

} // namespace qm
