#pragma once
// The words of the provider pages: enrolment statuses as the provider's roster and the learner's
// page label them, the end of a term as a day in UTC, and a provider class's price line.
#include "quillmere_api_client/src/instant.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qm {

// "Waiting for your approval", "Approved — waiting to pay", "Active", "Term ended", "Refunded",
// "Withdrawn"; "—" for none; any other status as it came.
QString rosterStatusLabel(const std::optional<QString>& status);
// "Waiting for approval", "Payment needed" (credits on) or "Paid classes are not available yet",
// "Active", "Ended", "Refunded", "Withdrawn"; "—" for none; any other status as it came.
QString enrolmentStatusLabel(const std::optional<QString>& status, bool creditsOn);
// The end of an enrolment's term beside its status, whatever the status: "until " + the day,
// month and four-digit year of the instant in UTC, without leading zeros ("until 5/3/2025"),
// the day the server gives, never moved to the local zone.
QString untilText(qm::api::Instant instant);
// A provider class's price (hundredths of a naira) and term: "Free · 3 month term",
// "₦12 · 3 month term" (whole naira, the kobo dropped: 1250 is "₦12"), "₦2500 · 3 month term"
// (plain digits, as the wallet writes naira), or "3 month term" with credits off.
QString providerPriceLine(std::optional<qint64> priceCredits, std::optional<qint64> termMonths,
                          bool creditsOn);
// The price field of the create sheet in hundredths: whole naira ≥ 0 whose hundredths fit the
// wire's integer;
// none for anything else ("-1", "1.5", "1e3", "abc", 21 digits).
std::optional<qint64> parseNairaPrice(const QString& text);

} // namespace qm
