#pragma once
// The wording of the expert-interest screens, and two pieces other lists may reuse: how long ago
// something happened, and the pager's line.
//
//   qm::relativeTime(createdAt, clock.now());          // "5 hours ago", "yesterday", "5 Mar 2024"
//   qm::pagerLine(21, 40, 45, true, true);             // "21–40 of 45"
#include "app/core/organisation/institutions/marketing_site_models.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qm {

// "New", "Contacted", "Accepted", "Declined", "Spam"; any other value as it comes.
QString interestStatusLabel(const QString& status);
// The statuses in the order of the filter chips.
const QStringList& interestStatuses();
// "Either", "SME" or "Tutor".
QString interestRoleWording(const ExpertInterest& entry);
// How long before `now` the moment was; days are counted between local calendar dates.
QString relativeTime(const QDateTime& moment, const QDateTime& now);
// "<first>–<last> of <total>" while there is another page, else "<total> of <total>".
QString pagerLine(qint64 first, qint64 last, qint64 total, bool hasPrevious, bool hasNext);
// The tags of an entry's courses and disciplines as the list shows them.
QStringList interestListTags(const ExpertInterest& entry);

} // namespace qm
