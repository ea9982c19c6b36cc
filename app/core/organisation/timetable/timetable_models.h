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

#include <optional>
#include <vector>

namespace qm {

enum class TimetableEventType { exam, lecture, lab, tutorial, other };
enum class TimetableScope { personal, klass, course };
enum class TimetableRepeat { none, daily, weekly, biweekly };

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

} // namespace qm
