#pragma once
// A tutor's activity over a period as one card: the period, one line per kind of act (with the
// weighted number when it differs), a divider, the typical answer time to "@tutor" questions
// and how many such questions waited over a day. Shared by the tutor activity page and the
// tutor's own page.
//
// Keys: "activity-summary", "activity-period", "activity-none", "activity-count-<i>",
// "activity-response", "activity-misses".
#include "quillmere_api_client/model/tutor_activity_summary_dto.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace qm {

// "No answers yet", "59 s", "1 min", "1 h", "1 h 30 min".
QString responseTimeLabel(std::optional<qint64> seconds);
// The label of a kind of act; "Other" without one, the code itself for one not listed.
QString activityKindLabel(const std::optional<QString>& kind);
// The note after a count when its weight differs: "(3 counted)"; empty otherwise.
QString activityWeightNote(const qm::api::TutorActivityCountDto& count);
// "1 @tutor question waited over a day".
QString activityMissesLabel(std::optional<qint64> misses);

QWidget* makeActivitySummaryCard(const qm::api::TutorActivitySummaryDto& summary);

} // namespace qm
