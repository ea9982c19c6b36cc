#pragma once
// The one place a person's name is shortened: the first name a prompt addresses, the initials
// on an avatar, the first name and initial a class may show, and the short name of a notice.
//
// A name is cut into words at runs of white space. A leading honorific (Mr, Mrs, Ms, Miss, Dr,
// Prof; with or without full stops, in any case) is not a first name, so it is skipped where
// the first word or the first letters count; a name that is only an honorific keeps it, and an
// honorific before a single word stays with it, since that is how the person is addressed:
//
//   qm::personFirstName(u"Mr Tunde Bello"_s);             // "Tunde"
//   qm::personFirstName(u"Mrs Okafor"_s);                 // "Mrs Okafor"
//   qm::personInitials(u"Mr Tunde Bello"_s);              // "TB"
//   qm::personInitials(u"Mrs Okafor"_s);                  // "O"
//   qm::personFirstNameAndInitial(u"Dr. Ada Nkem Obi"_s); // "Ada O."
//   qm::personTitledShortName(u"Dr. Ada Obi"_s);          // "Dr. Ada"
#include <QString>
#include <QStringList>

namespace qm {

// True for Mr, Mrs, Ms, Miss, Dr and Prof, once every full stop is taken out, in any case.
bool isHonorific(const QString& word);

// The words of a name: trimmed and split at runs of white space, no empty ones.
QStringList personNameWords(const QString& name);

// The first name: the first word after a leading honorific when two or more words follow it;
// the honorific and the word after it when only one follows ("Mrs Okafor"); else the first
// word ("Dr" alone stays "Dr"). Empty for a blank name.
QString personFirstName(const QString& name);

// The initials: the upper-cased first character (code point) of the first word after a
// leading honorific, followed by that of the last word when more than one word is left; the
// honorific's own letter when it is the whole name; empty for a blank name.
QString personInitials(const QString& name);

// The first name and the initial of the last name ("Tunde B."): the first word after a
// leading honorific, a space, the upper-cased first character of the last word and a full
// stop. An honorific before a single word keeps the honorific as its first name ("Mrs O.");
// a name of one word (or an honorific alone) stays as it is; empty for a blank name.
QString personFirstNameAndInitial(const QString& name);

// The short name of a notice: a leading honorific as written and the word after it
// ("Dr. Ada"), else the first word. Empty for a blank name.
QString personTitledShortName(const QString& name);

} // namespace qm
