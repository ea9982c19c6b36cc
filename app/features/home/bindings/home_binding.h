#pragma once
// The binding of "/home/feed": registers, lazily and for the life of the route, every
// controller the feed's view reads, before the view is made: HomeController (over the
// registered wayfinding service, the tests group and, when registered, the flash service, the
// attention centre and the chat engine), and the controllers of the cards that have their own:
// the e-mail verification card (with a session), the tutoring card (with the library tutor
// service) and the timetable card (with the timetable service).
#include "platform/state/binding.h"

namespace qm {

class HomeBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
