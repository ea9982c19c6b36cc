#pragma once
// The bindings of the timetable screens:
//   "/home/timetable"         TimetableController (?date=yyyy-MM-dd), tagged with its page
//   "/home/timetable/event"   TimetableEventEditorController ("eventId", "start"), tagged with its page
// Each page's controller carries the page's own tag, so two timetables on the stack never share one.
#include "platform/state/binding.h"

#include <QString>

namespace qm {

// The tag of a timetable page's controller.
QString timetableTag(const RouteContext& route);

class TimetableBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class TimetableEventEditorBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
