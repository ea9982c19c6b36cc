#pragma once
// The study feed's shared controller, for the bindings of the pages that show the "My study plans"
// section (the home feed among them), and the way guided study's controllers open a page.
//
//   void HomeBinding::dependencies(const RouteContext& route) { ...; qm::registerStudyFeed(route); }
//   deps.toNamed = qm::studyNavigateWith(route.navigator);
#include "platform/state/binding.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace qm {

class Navigator;

// Registers the shared StudyFeedController (kept alive, released at sign-out) when guided
// study's service is registered; a registered one is kept.
void registerStudyFeed(const RouteContext& route);

// Opens a named page with its arguments through `navigator`, while that navigator lives.
std::function<void(const QString&, const QVariant&)> studyNavigateWith(Navigator* navigator);

} // namespace qm
