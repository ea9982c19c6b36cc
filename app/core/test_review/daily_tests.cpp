#include "app/core/test_review/daily_tests.h"

#include "app/core/common/time_labels.h"
#include "app/core/preferences/feature_flag_service.h"

#include <QDate>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace qm {

namespace {

constexpr int kDailySecondsPerMinute = 60;
constexpr int kDailySecondsPerHour = 3600;
// The zone whose times read without a mark.
constexpr int kDailyUnmarkedOffsetSeconds = kDailySecondsPerHour;
// From this many first attempts on, the line gives the share right.
constexpr qint64 kDailyFirstAttemptsForShare = 5;

std::function<int()>& dailyZoneOffsetOverride()
{
    static std::function<int()> replaced;
    return replaced;
}

bool dailySameLocalDay(const QDateTime& a, const QDateTime& b)
{
    return a.toLocalTime().date() == b.toLocalTime().date();
}

QString dailyPlural(qint64 count, const QString& one, const QString& many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

} // namespace

bool dailyTestsEnabled(FeatureFlagService* flags, ServiceRegistry* registry)
{
    if (flags) return flags->isEnabled(dailyTestsFlag);
    return featureEnabled(dailyTestsFlag, registry);
}

std::optional<QDateTime> toDateTime(const std::optional<qm::api::Instant>& instant)
{
    if (!instant) return std::nullopt;
    return instant->toQDateTime();
}

bool holdsOpenRetest(const qm::api::TestSummary& summary, const QDateTime& now)
{
    if (!summary.lifecycle) return false;
    if (summary.retakeInProgress.value_or(false)) return true;
    if (summary.sittingsLeft.value_or(0) <= 0) return false;
    if (summary.retakeUntil) return summary.retakeUntil->toQDateTime() > now;
    return summary.attempted.value_or(false);
}

bool stillToSit(const qm::api::TestSummary& summary, bool daily, const QDateTime& now)
{
    if (!summary.attempted.value_or(false)) return true;
    return daily && holdsOpenRetest(summary, now);
}

QString retestState(bool inProgress, const std::optional<QDateTime>& retakeUntil, const QDateTime& now)
{
    if (inProgress) {
        if (!retakeUntil) return QStringLiteral("in progress");
        return QStringLiteral("in progress · ends ") + dailyDayWhen(*retakeUntil, now);
    }
    if (!retakeUntil) return QStringLiteral("open");
    return QStringLiteral("until ") + dailyDayWhen(*retakeUntil, now);
}

std::optional<QString> summaryDailyLine(const qm::api::TestSummary& summary, const QDateTime& now)
{
    if (!summary.lifecycle) return std::nullopt;
    if (holdsOpenRetest(summary, now))
        return QStringLiteral("Re-test ") + retestState(summary.retakeInProgress.value_or(false),
                                                        toDateTime(summary.retakeUntil), now);
    return studentDailyLine(toDateTime(summary.endsAt), summary.lifecycle, now,
                            toDateTime(summary.retakeUntil), summary.sittingsLeft);
}

QString retestUntilLine(const qm::api::TestSummary& summary, const QDateTime& now)
{
    QString line =
        retestState(summary.retakeInProgress.value_or(false), toDateTime(summary.retakeUntil), now);
    if (!line.isEmpty()) line[0] = line[0].toUpper();
    return line;
}

std::optional<QString> studentDailyLine(const std::optional<QDateTime>& endsAt,
                                        const std::optional<QString>& lifecycle, const QDateTime& now,
                                        const std::optional<QDateTime>& retakeUntil,
                                        std::optional<qint64> sittingsLeft, bool retakeInProgress)
{
    if (!lifecycle) return std::nullopt;
    if (retakeInProgress) {
        if (!retakeUntil) return QStringLiteral("Re-test in progress");
        return QStringLiteral("Re-test in progress · ends ") + dailyDayWhen(*retakeUntil, now);
    }
    if (retakeUntil && *retakeUntil > now && sittingsLeft.value_or(0) > 0)
        return QStringLiteral("Re-test until ") + dailyDayWhen(*retakeUntil, now);

    QStringList parts;
    if (*lifecycle == DailyState::enabled && endsAt) {
        if (*endsAt <= now) {
            parts << QStringLiteral("Ended");
        } else {
            parts << QStringLiteral("Ends ") + dailyDayWhen(*endsAt, now);
        }
    } else if (*lifecycle == DailyState::completed) {
        parts << QStringLiteral("Ended");
    } else if (*lifecycle == DailyState::closed) {
        parts << QStringLiteral("Closed");
    }
    if (sittingsLeft) {
        if (*sittingsLeft == 0) {
            parts << QStringLiteral("Sat");
        } else {
            parts << dailyPlural(*sittingsLeft, QStringLiteral("sitting"), QStringLiteral("sittings"));
        }
    }
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

QString dailyDayWhen(const QDateTime& time, const QDateTime& now)
{
    if (dailySameLocalDay(time, now)) return QStringLiteral("today ") + dailyWhen(time, now);
    return dailyWhen(time, now);
}

QString dailyWhen(const QDateTime& time, const QDateTime& now)
{
    return TimeLabels::when(time, now) + zoneSuffix();
}

QString zoneSuffix() { return zoneSuffixFor(deviceZoneOffset()); }

QString zoneSuffixFor(int offsetSeconds)
{
    if (offsetSeconds == kDailyUnmarkedOffsetSeconds) return QString();
    if (offsetSeconds == 0) return QStringLiteral(" (GMT)");
    const int magnitude = std::abs(offsetSeconds);
    const int hours = magnitude / kDailySecondsPerHour;
    const int minutes = (magnitude % kDailySecondsPerHour) / kDailySecondsPerMinute;
    QString text = QStringLiteral(" (GMT") + (offsetSeconds < 0 ? u'-' : u'+') + QString::number(hours);
    if (minutes != 0) text += u':' + QStringLiteral("%1").arg(minutes, 2, 10, QChar(u'0'));
    return text + u')';
}

int deviceZoneOffset()
{
    if (const auto& replaced = dailyZoneOffsetOverride()) return replaced();
    return QDateTime::currentDateTime().offsetFromUtc();
}

void setDeviceZoneOffsetForTests(std::function<int()> offsetSeconds)
{
    dailyZoneOffsetOverride() = std::move(offsetSeconds);
}

std::optional<QString> lateStartNotice(const std::optional<QDateTime>& end, const QDateTime& now,
                                       std::optional<qint64> limitSeconds)
{
    if (!end || !limitSeconds) return std::nullopt;
    const qint64 leftMs = now.msecsTo(*end);
    if (leftMs < 0) return std::nullopt;
    const qint64 seconds = leftMs / 1000;
    if (seconds >= *limitSeconds) return std::nullopt;
    const qint64 minutes = (seconds + kDailySecondsPerMinute - 1) / kDailySecondsPerMinute;
    const qint64 limitMinutes = std::llround(double(*limitSeconds) / kDailySecondsPerMinute);
    return QStringLiteral("This test ends at ") + dailyWhen(*end, now) +
        QStringLiteral(", so you will have ") +
                       dailyPlural(minutes, QStringLiteral("minute"), QStringLiteral("minutes")) +
                                                           QStringLiteral(", not ") +
                                                                          QString::number(limitMinutes) +
                                                                          u'.';
}

std::optional<QString> firstAttemptLine(std::optional<qint64> count, std::optional<qint64> right)
{
    if (!count) return std::nullopt;
    if (*count == 0) return QStringLiteral("Not tried yet");
    if (*count >= kDailyFirstAttemptsForShare && right) {
        const qint64 percent = std::llround(double(*right) * 100.0 / double(*count));
        return QString::number(percent) + QStringLiteral("% right first time (") + QString::number(*count) +
                                                         QStringLiteral(" students)");
    }
    return dailyPlural(*count, QStringLiteral("try"), QStringLiteral("tries")) + QStringLiteral(" so far");
}

std::optional<QString> usedInLine(std::optional<qint64> tests)
{
    if (!tests) return std::nullopt;
    return QStringLiteral("Used in ") + dailyPlural(*tests, QStringLiteral("test"), QStringLiteral("tests")) +
                                                                           QStringLiteral(" here");
}

std::optional<QString> taughtLine(const std::optional<qm::api::Date>& taught, const QDateTime& now)
{
    if (!taught) return std::nullopt;
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day(taught->year, taught->month, taught->day);
    const qint64 days = day.daysTo(now.toLocalTime().date());
    if (days <= 0) return QStringLiteral("Taught today");
    if (days == 1) return QStringLiteral("Taught yesterday");
    const int month = taught->month;
    const QString name = month >= 1 && month <= 12 ? QString::fromLatin1(months[month - 1]) : QString();
    return QStringLiteral("Taught ") + QString::number(taught->day) + u' ' + name;
}

namespace DailyLifecycle {

QString staffMeaning(const std::optional<QString>& lifecycle, const std::optional<QString>& endedBy)
{
    if (!lifecycle) return QString();
    if (*lifecycle == DailyState::newState)
        return QStringLiteral("Students can't see it yet. You can still change its questions.");
    if (*lifecycle == DailyState::enabled)
        return QStringLiteral("Students can see it and sit it once. Its questions are locked.");
    if (*lifecycle == DailyState::completed)
        return QStringLiteral("It has ended. Students who sat it can see the answers.");
    if (*lifecycle == DailyState::closed) {
        if (endedBy == DailyState::clock)
            return QStringLiteral("Closed. Nobody can start it, and the answers stay hidden.");
        return QStringLiteral("Closed early. Nobody can start it, and the answers stay hidden.");
    }
    return QString();
}

QString chipLabel(const QString& lifecycle)
{
    if (lifecycle == DailyState::newState) return QStringLiteral("New");
    if (lifecycle == DailyState::enabled) return QStringLiteral("Enabled");
    if (lifecycle == DailyState::completed) return QStringLiteral("Completed");
    if (lifecycle == DailyState::closed) return QStringLiteral("Closed");
    return lifecycle;
}

} // namespace DailyLifecycle

} // namespace qm
