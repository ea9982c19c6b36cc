#include "format/person_names.h"

#include <QRegularExpression>

namespace qm {

namespace {

// The upper-cased first character of a word, a whole code point (a surrogate pair stays whole).
QString personLeadLetter(const QString& word)
{
    if (word.isEmpty()) return {};
    const qsizetype length = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
    return word.left(length).toUpper();
}

// The words after a leading honorific, when there is one and something follows it.
struct PersonNameSplit
{
    QString honorific; // as written, empty when the name starts with no honorific
    QStringList rest;  // the words after it (all the words when there is none)
};

PersonNameSplit splitPersonName(const QString& name)
{
    QStringList words = personNameWords(name);
    if (words.size() >= 2 && isHonorific(words.front())) {
        const QString honorific = words.takeFirst();
        return {honorific, words};
    }
    return {QString(), words};
}

} // namespace

bool isHonorific(const QString& word)
{
    static const QStringList honorifics{
        QStringLiteral("mr"),   QStringLiteral("mrs"), QStringLiteral("ms"),
                                                                      QStringLiteral("miss"), QStringLiteral("dr"),  QStringLiteral("prof")};
    QString bare = word;
    bare.remove(QLatin1Char('.'));
    return honorifics.contains(bare.toLower());
}

QStringList personNameWords(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return name.trimmed().split(blanks, Qt::SkipEmptyParts);
}

QString personFirstName(const QString& name)
{
    const PersonNameSplit split = splitPersonName(name);
    if (split.rest.isEmpty()) return {};
    if (!split.honorific.isEmpty() && split.rest.size() == 1)
        return split.honorific + QLatin1Char(' ') + split.rest.front();
    return split.rest.front();
}

QString personInitials(const QString& name)
{
    const PersonNameSplit split = splitPersonName(name);
    if (split.rest.isEmpty()) return {};
    if (split.rest.size() == 1) return personLeadLetter(split.rest.front());
    return personLeadLetter(split.rest.front()) + personLeadLetter(split.rest.back());
}

QString personFirstNameAndInitial(const QString& name)
{
    const PersonNameSplit split = splitPersonName(name);
    if (split.rest.isEmpty()) return {};
    const QString last = personLeadLetter(split.rest.back()) + QLatin1Char('.');
    if (!split.honorific.isEmpty() && split.rest.size() == 1)
        return split.honorific + QLatin1Char(' ') + last;
    if (split.rest.size() == 1) return split.rest.front();
    return split.rest.front() + QLatin1Char(' ') + last;
}

QString personTitledShortName(const QString& name)
{
    const PersonNameSplit split = splitPersonName(name);
    if (split.rest.isEmpty()) return {};
    if (!split.honorific.isEmpty()) return split.honorific + QLatin1Char(' ') + split.rest.front();
    return split.rest.front();
}

} // namespace qm
