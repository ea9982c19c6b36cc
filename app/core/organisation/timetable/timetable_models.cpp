#include "app/core/organisation/timetable/timetable_models.h"

#include <QStringList>

#include <array>
#include <utility>

namespace qm {

namespace {

template <class Enum, std::size_t N>
Enum timetableFromWire(const std::array<std::pair<Enum, const char*>, N>& table,
                       const std::optional<QString>& wire, Enum fallback)
{
    if (!wire) return fallback;
    for (const auto& [value, text] : table)
        if (*wire == QLatin1String(text)) return value;
    return fallback;
}

template <class Enum, std::size_t N>
QString timetableWire(const std::array<std::pair<Enum, const char*>, N>& table, Enum value)
{
    for (const auto& [member, text] : table)
        if (member == value) return QString::fromLatin1(text);
    return {};
}

const std::array<std::pair<TimetableEventType, const char*>, 5> timetableTypeLabels{{
    {TimetableEventType::exam, "Exam"},
    {TimetableEventType::lecture, "Lecture"},
    {TimetableEventType::lab, "Lab"},
    {TimetableEventType::tutorial, "Tutorial"},
    {TimetableEventType::other, "Other"},
}};
const std::array<std::pair<TimetableScope, const char*>, 3> timetableScopeLabels{{
    {TimetableScope::personal, "Just me"},
    {TimetableScope::klass, "Whole class"},
    {TimetableScope::course, "One course"},
}};
const std::array<std::pair<TimetableRepeat, const char*>, 4> timetableRepeatLabels{{
    {TimetableRepeat::none, "Does not repeat"},
    {TimetableRepeat::daily, "Every day"},
    {TimetableRepeat::weekly, "Every week"},
    {TimetableRepeat::biweekly, "Every 2 weeks"},
}};

const std::array<std::pair<TimetableEventType, const char*>, 5> timetableTypes{{
    {TimetableEventType::exam, "EXAM"},
    {TimetableEventType::lecture, "LECTURE"},
    {TimetableEventType::lab, "LAB"},
    {TimetableEventType::tutorial, "TUTORIAL"},
    {TimetableEventType::other, "OTHER"},
}};
const std::array<std::pair<TimetableScope, const char*>, 3> timetableScopes{{
    {TimetableScope::personal, "PERSONAL"},
    {TimetableScope::klass, "CLASS"},
    {TimetableScope::course, "COURSE"},
}};
const std::array<std::pair<TimetableRepeat, const char*>, 4> timetableRepeats{{
    {TimetableRepeat::none, "NONE"},
    {TimetableRepeat::daily, "DAILY"},
    {TimetableRepeat::weekly, "WEEKLY"},
    {TimetableRepeat::biweekly, "BIWEEKLY"},
}};

} // namespace

QString wireOf(TimetableEventType type) { return timetableWire(timetableTypes, type); }
QString wireOf(TimetableScope scope) { return timetableWire(timetableScopes, scope); }
QString wireOf(TimetableRepeat repeat) { return timetableWire(timetableRepeats, repeat); }

TimetableEventType timetableEventTypeFromWire(const std::optional<QString>& wire)
{
    return timetableFromWire(timetableTypes, wire, TimetableEventType::other);
}

TimetableScope timetableScopeFromWire(const std::optional<QString>& wire)
{
    return timetableFromWire(timetableScopes, wire, TimetableScope::personal);
}

TimetableRepeat timetableRepeatFromWire(const std::optional<QString>& wire)
{
    return timetableFromWire(timetableRepeats, wire, TimetableRepeat::none);
}

QString labelOf(TimetableEventType type) { return timetableWire(timetableTypeLabels, type); }
QString labelOf(TimetableScope scope) { return timetableWire(timetableScopeLabels, scope); }
QString labelOf(TimetableRepeat repeat) { return timetableWire(timetableRepeatLabels, repeat); }

unsigned colorOf(TimetableEventType type)
{
    switch (type) {
    case TimetableEventType::exam:
        return 0xC0392B;
    case TimetableEventType::lecture:
        return 0x2F6FED;
    case TimetableEventType::lab:
        return 0x7B4FD6;
    case TimetableEventType::tutorial:
        return 0x0E8C7A;
    case TimetableEventType::other:
        break;
    }
    return 0x5A6178;
}

QString TimetableEntry::subtitle() const
{
    QStringList parts;
    if (courseTitle && !courseTitle->isEmpty()) parts << *courseTitle;
    if (venue && !venue->isEmpty()) parts << *venue;
    return parts.join(QStringLiteral(" \u00B7 "));
}

std::optional<QString> TimetableEventDraft::validate() const
{
    if (title.trimmed().isEmpty()) return QStringLiteral("Give the event a title.");
    if (!(end > start)) return QStringLiteral("The event must end after it starts.");
    if (repeat != TimetableRepeat::none) {
        if (!repeatUntil || !repeatUntil->isValid()) return QStringLiteral("Choose when the repeat ends.");
        if (repeatUntil->date() < start.date())
            return QStringLiteral("The repeat must end on or after the first day.");
    }
    if (scope != TimetableScope::personal && targetSpaceId.value_or(QString()).isEmpty())
        return scope == TimetableScope::course ? QStringLiteral("Choose the course to publish to.")
                                               : QStringLiteral("Choose the class to publish to.");
    return std::nullopt;
}

namespace {

QDateTime dayStartIn(QDate day, const QDateTime& like)
{
    QDateTime at = like;
    at.setDate(day);
    at.setTime(QTime(0, 0));
    if (at.isValid()) return at;
    // Midnight skipped by a clock change: the first whole minute of the day that exists.
    for (int minute = 1; minute < 24 * 60; ++minute) {
        at = like;
        at.setDate(day);
        at.setTime(QTime(0, 0).addSecs(minute * 60));
        if (at.isValid() && at.date() == day) return at;
    }
    return at;
}

} // namespace

QDateTime timetableMidnight(const QDateTime& time) { return dayStartIn(time.date(), time); }

QDateTime timetableAddDays(const QDateTime& midnight, int days)
{
    return dayStartIn(midnight.date().addDays(days), midnight);
}

QDateTime startOfWeek(const QDateTime& time)
{
    return dayStartIn(time.date().addDays(-(time.date().dayOfWeek() - 1)), time);
}

bool sameDay(const QDateTime& a, const QDateTime& b) { return a.date() == b.date(); }

} // namespace qm
