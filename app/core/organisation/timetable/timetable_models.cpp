#include "app/core/organisation/timetable/timetable_models.h"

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

} // namespace qm
