#pragma once
// Identifiers the device gives to things before the server knows them (chat outbox messages,
// polls, shared questions): random version-4 UUIDs in lower case, 36 characters long.
//
//   const QString id = qm::newUuid();        // "3f2b8c1e-9d4a-4e7b-a1c2-5d6e7f8a9b0c"
//   if (qm::isUuid(text)) ...                 // the shape only, any case, any version
//
// The random bytes come from the platform's cryptographically secure source.
#include <QString>

namespace qm {

// A new version-4, variant-1 UUID in lower-case hexadecimal with hyphens.
QString newUuid();

// Whether the whole text is 8-4-4-4-12 hexadecimal digits (either case) separated by "-".
// No version or variant check; nothing may come before or after.
bool isUuid(const QString& text);

} // namespace qm
