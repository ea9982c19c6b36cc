#pragma once
// The frame pieces the queue pages share: the manage fold of a route (its title and tab strip,
// when the staff member holds at least two of the fold's members), a scrolling column within the
// page insets, and a list of cards kept by key.
#include "app/core/navigation/manage_sections.h"
#include "app/features/admin_console/widgets/console_page.h"
#include "platform/state/router.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace qm {

// The fold that holds `route` among the signed-in user's manage destinations, if any.
std::optional<ManageFoldTabs> queueFoldTabs(const RouteContext& route, const QString& foldRoute);

// A scroll area over a column within the page insets (its widgets stay at most 880 wide).
QScrollArea* queueScrollColumn(const QString& objectName, QVBoxLayout** column);

} // namespace qm
