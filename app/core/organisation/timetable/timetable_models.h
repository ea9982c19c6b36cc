#pragma once
// The timetable's own values: entries of the shown days, one event with its draft, the
// publishing options, and the three kinds of wire text they carry.
//
//   qm::TimetableEventType type = qm::timetableEventTypeFromWire(dto.eventType);  // other when unknown
//   QString wire = qm::wireOf(qm::TimetableScope::klass);                          // "CLASS"
//
// Times are local QDateTimes; a repeat-until is the local midnight of its day.
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace qm {

enum class TimetableEventType { exam, lecture, lab, tutorial, other };
enum class TimetableScope { personal, klass, course };
enum class TimetableRepeat { none, daily, weekly, biweekly };
// What the timetable screen shows: one day or the week around it.
enum class TimetableViewMode { day, week };

// Every member in its order (the legend and the editor's chips follow it).
inline constexpr TimetableEventType timetableEventTypeOrder[] = {
    TimetableEventType::exam, TimetableEventType::lecture, TimetableEventType::lab,
    TimetableEventType::tutorial, TimetableEventType::other};
inline constexpr TimetableScope timetableScopeOrder[] = {TimetableScope::personal, TimetableScope::klass,
                                                         TimetableScope::course};
inline constexpr TimetableRepeat timetableRepeatOrder[] = {
    TimetableRepeat::none, TimetableRepeat::daily, TimetableRepeat::weekly, TimetableRepeat::biweekly};

// "Exam", "Lecture", ...; "Just me", "Whole class", "One course"; "Does not repeat", "Every day", ...
QString labelOf(TimetableEventType type);
QString labelOf(TimetableScope scope);
QString labelOf(TimetableRepeat repeat);
// The kind's colour as 0xRRGGBB; every place that draws an event uses it.
unsigned colorOf(TimetableEventType type);

QString wireOf(TimetableEventType type);
QString wireOf(TimetableScope scope);
QString wireOf(TimetableRepeat repeat);
// Exact, case-sensitive; the fallback (other, personal, none) for anything else or nothing.
TimetableEventType timetableEventTypeFromWire(const std::optional<QString>& wire);
TimetableScope timetableScopeFromWire(const std::optional<QString>& wire);
TimetableRepeat timetableRepeatFromWire(const std::optional<QString>& wire);

struct TimetableEntry
{
    QString id;
    QDateTime start;
    QDateTime end;
    QString title;
    TimetableEventType type = TimetableEventType::other;
    std::optional<QString> venue;
    std::optional<QString> courseTitle;
    bool operator==(const TimetableEntry&) const = default;

    // The course title, then the venue, each only when present and not empty, joined by " · ".
    QString subtitle() const;
};

struct TimetableEventDraft
{
    QString title;
    TimetableEventType type = TimetableEventType::other;
    QDateTime start;
    QDateTime end;
    std::optional<QString> venue;
    std::optional<QString> notes;
    std::optional<QString> courseId;
    TimetableRepeat repeat = TimetableRepeat::none;
    std::optional<QDateTime> repeatUntil;
    TimetableScope scope = TimetableScope::personal;
    std::optional<QString> targetSpaceId;
    bool operator==(const TimetableEventDraft&) const = default;

    // The first problem as a sentence for the person, or none when it may be saved: the title,
    // then the times, then the repeat's end, then the publish target.
    std::optional<QString> validate() const;
};

struct TimetableEvent
{
    TimetableEventDraft draft;
    bool canEdit = false;
    std::optional<QString> targetTitle;
    bool operator==(const TimetableEvent&) const = default;
};

struct TimetableCourseOption
{
    QString courseId;
    QString title;
    std::optional<QString> className;
    bool operator==(const TimetableCourseOption&) const = default;
};

struct TimetableTarget
{
    QString spaceId;
    TimetableScope scope = TimetableScope::personal;
    QString title;
    std::optional<QString> className;
    bool operator==(const TimetableTarget&) const = default;
};

struct TimetableOptions
{
    std::vector<TimetableCourseOption> courses;
    std::vector<TimetableTarget> targets;
    bool operator==(const TimetableOptions&) const = default;
};

// The local midnight of the day `time` falls on, in `time`'s own zone (the first valid moment
// of the day when midnight itself is skipped by a clock change).
QDateTime timetableMidnight(const QDateTime& time);
// The same wall-clock day `days` calendar days later (not 24-hour steps), at local midnight.
QDateTime timetableAddDays(const QDateTime& midnight, int days);
// The Monday that begins the week of `time`, at local midnight, counted in calendar days so a
// clock change inside the week never moves it to another day.
QDateTime startOfWeek(const QDateTime& time);
// Same year, month and day, each in the zone it carries.
bool sameDay(const QDateTime& a, const QDateTime& b);

} // namespace qm
