#pragma once
// The tab strip under the app bar of a Manage page that is one member of a fold: one tab per
// held member, the current one chosen; choosing another replaces this page with that member's.
//
//   if (fold) bar.bottom = qm::manageFoldTabStrip(*fold, u"picture-queue-fold-tabs"_s, route.navigator, this);
#include "app/core/navigation/manage_sections.h"

#include <QString>

class QWidget;

namespace qm {

class Navigator;
class QMTabStrip;

// `keysOn`: the page whose keys switch tabs.
QMTabStrip* manageFoldTabStrip(const ManageFoldTabs& fold, const QString& objectName, Navigator* navigator,
                               QWidget* keysOn);

} // namespace qm
