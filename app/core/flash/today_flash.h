#pragma once
// The texts of today's Flash that several flash pages show.
//
//   qm::flash::todayFlashHeading(today);                 // "Today's Flash: 1 of 3 done"
//   qm::flash::todayFlashLine(today, summary->streakDays); // "2 courses left · 5 days in a row"
//   qm::flash::flashCourseLabel(u"BIO 101"_s, u"Biology"_s); // "BIO 101 · Biology"
#include "quillmere_api_client/model/flash_today_dto.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qm::flash {

inline const QString courseFallbackName = QStringLiteral("Course");

// "Today's Flash: " + done + " of " + subjects + " done" (absent counts as 0).
QString todayFlashHeading(const std::optional<qm::api::FlashTodayDto>& today);
// The code and the trimmed title joined by " · ", or the title alone; "Course" for no title.
QString flashCourseLabel(const std::optional<QString>& code, const std::optional<QString>& title);
// How many courses are left today ("All done for today" when none), with the streak from 2 days.
QString todayFlashLine(const std::optional<qm::api::FlashTodayDto>& today, std::optional<qint64> streakDays);

} // namespace qm::flash
