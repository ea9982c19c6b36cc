#pragma once
// What the e-mail code pages share: the clean-up of a typed six-digit code, the arguments a
// code page is opened with, and the sentences every code page shows.
//
//   qm::normaliseEmailCode(u" 123-456 "_s);          // "123456"
//   qm::normaliseEmailCode(u"12345"_s);              // none: not six digits
//   qm::_emailArgument(route.arguments);             // the "email" text of the arguments, or ""
//
// A code is six ASCII digits once every white-space character and every "-" is taken out; any
// other character (a letter, another script's digit) refuses it.
#include <QString>
#include <QVariant>

#include <optional>

namespace qm {

// The number of digits of an e-mail code.
inline constexpr int emailCodeLength = 6;

namespace emailCodeText {
inline const QString badCode = QStringLiteral("Type the 6 digits from the email.");
inline const QString newCodeSent = QStringLiteral("A new code is on its way. It replaces the one before.");
} // namespace emailCodeText

// The cleaned code, or none when the text does not hold exactly six digits 0-9.
std::optional<QString> normaliseEmailCode(const QString& text);

// The "email" entry of a page's arguments when they are a map and the entry is a text; else "".
QString _emailArgument(const QVariant& arguments);
// Whether the arguments are a map whose "signedIn" entry is the flag true.
bool signedInArgument(const QVariant& arguments);

} // namespace qm
