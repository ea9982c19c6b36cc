#pragma once
// interface complete
//
// Daily tests: the wording and the rules shared by the tests list and the test detail.
//
//   if (qm::dailyTestsEnabled(flags)) ...;                         // the switch "daily_tests"
//   bool todo = qm::stillToSit(summary, daily, now);                // the list's "To do" filter
//   std::optional<QString> line = qm::summaryDailyLine(summary, now); // "Ends today 5:00 pm"
//   QString at = qm::dailyWhen(endsAt, now);                        // "tomorrow 9:00 am (GMT)"
//
// Times are QDateTime values (any time spec; they are worded in device-local time). "now" is
// the device's present time for wording; callers that test a deadline pass the server's time
// (ServerClock::onServer of the device's now). The zone suffix reads the device's offset from
// UTC through deviceZoneOffset(), which tests replace with setDeviceZoneOffsetForTests().
#include "quillmere_api_client/model/test_summary.h"
#include "quillmere_api_client/src/date.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace qm {

class FeatureFlagService;
class ServiceRegistry;

// The feature switch that turns daily tests on.
inline const QString dailyTestsFlag = QStringLiteral("daily_tests");

// Daily-test states as the server writes them in `lifecycle`.
namespace DailyState {
inline const QString newState = QStringLiteral("NEW");
inline const QString enabled = QStringLiteral("ENABLED");
inline const QString completed = QStringLiteral("COMPLETED");
inline const QString closed = QStringLiteral("CLOSED");
// `endedBy` when the end time ended the test.
inline const QString clock = QStringLiteral("CLOCK");
} // namespace DailyState

// The given switches when not null, else the ones registered in `registry` (none: the process
// registry); false when none is registered or the server has not named the switch.
bool dailyTestsEnabled(FeatureFlagService* flags = nullptr, ServiceRegistry* registry = nullptr);

// A model time (UTC) as a QDateTime, none when absent.
std::optional<QDateTime> toDateTime(const std::optional<qm::api::Instant>& instant);

// Whether a student holds a re-test they can still use at `now`.
bool holdsOpenRetest(const qm::api::TestSummary& summary, const QDateTime& now);
// True when not attempted; otherwise, with daily tests on, holdsOpenRetest.
bool stillToSit(const qm::api::TestSummary& summary, bool daily, const QDateTime& now);
// The list's one line for a daily test: none without a lifecycle; "Re-test ..." while an open
// re-test is held; else studentDailyLine of the summary.
std::optional<QString> summaryDailyLine(const qm::api::TestSummary& summary, const QDateTime& now);
// The re-test state: "in progress", "in progress · ends <day>", "until <day>" or "open".
QString retestState(bool inProgress, const std::optional<QDateTime>& retakeUntil, const QDateTime& now);
// retestState of the summary with its first letter in upper case: "In progress", "Until ...",
// "Open".
QString retestUntilLine(const qm::api::TestSummary& summary, const QDateTime& now);

// A student's one-line daily-test state ("Ends today 5:00 pm · 1 sitting", "Ended · Sat",
// "Re-test until ..."); none without a lifecycle or when nothing applies.
std::optional<QString> studentDailyLine(const std::optional<QDateTime>& endsAt,
                                        const std::optional<QString>& lifecycle, const QDateTime& now,
                                        const std::optional<QDateTime>& retakeUntil,
                                        std::optional<qint64> sittingsLeft, bool retakeInProgress = false);

// "today " + dailyWhen when `time` falls on now's local calendar day, else dailyWhen.
QString dailyDayWhen(const QDateTime& time, const QDateTime& now);
// TimeLabels::when(time, now) followed by zoneSuffix().
QString dailyWhen(const QDateTime& time, const QDateTime& now);
// "" at UTC+1, " (GMT)" at UTC, else " (GMT+5:30)", " (GMT-3)".
QString zoneSuffix();
// The suffix for an offset from UTC in seconds (what zoneSuffix() words).
QString zoneSuffixFor(int offsetSeconds);

// The device's present offset from UTC in seconds (the replaced function when one is set).
int deviceZoneOffset();
// Replaces deviceZoneOffset() (an empty function restores the device's own).
void setDeviceZoneOffsetForTests(std::function<int()> offsetSeconds);

// The late-start warning: "This test ends at <when>, so you will have 25 minutes, not 30.";
// none without an end or a limit, when the end has passed, or when the time left is not below
// the limit. `now` is the server's time.
std::optional<QString> lateStartNotice(const std::optional<QDateTime>& end, const QDateTime& now,
                                       std::optional<qint64> limitSeconds);

// The question chooser's history lines.
std::optional<QString> firstAttemptLine(std::optional<qint64> count, std::optional<qint64> right);
std::optional<QString> usedInLine(std::optional<qint64> tests);
std::optional<QString> taughtLine(const std::optional<qm::api::Date>& taught, const QDateTime& now);

// The staff's sentence for a state ("Students can't see it yet. ..."); empty for an unknown one.
namespace DailyLifecycle {
QString staffMeaning(const std::optional<QString>& lifecycle, const std::optional<QString>& endedBy);
// The chip's label: "New", "Enabled", "Completed", "Closed", or the value itself.
QString chipLabel(const QString& lifecycle);
} // namespace DailyLifecycle

} // namespace qm
