#pragma once
// The tab strip under the app bar of a Manage page that is one member of a fold: one tab per
// held member, the current one chosen; choosing another replaces this page with that member's.
//
//   if (fold) bar.bottom = qm::manageFoldTabStrip(*fold, u"picture-queue-fold-tabs"_s, route.navigator, this);
//
// A page on the one page frame takes its fold whole:
//
//   .fold = qm::manageFoldOf(route, Routes::adminFeatures, u"features-fold-tabs"_s, this),
#include "app/core/navigation/manage_sections.h"
#include "app/core/screen/screen_page.h"

#include <QString>

#include <optional>

class QWidget;

namespace qm {

class Navigator;
class QMTabStrip;
struct RouteContext;

// `keysOn`: the page whose keys switch tabs.
QMTabStrip* manageFoldTabStrip(const ManageFoldTabs& fold, const QString& objectName, Navigator* navigator,
                               QWidget* keysOn);

// The fold that holds `foldRoute` among the signed-in user's manage destinations, as the page
// frame's fold (its title and tab strip "objectName"; `keysOn` is the page whose keys switch
// tabs); none when the route belongs to no fold or fewer than two of its members are held.
std::optional<ScreenFold> manageFoldOf(const RouteContext& route, const QString& foldRoute,
                                       const QString& objectName, QWidget* keysOn);

} // namespace qm
