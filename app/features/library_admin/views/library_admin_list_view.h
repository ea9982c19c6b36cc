#pragma once
// The staff's library tree ("/home/admin/library"): the breadcrumb, a search over every library
// course, the disciplines of the open place as an unfoldable tree and the course cards with their
// doors. The back action first steps back through the places visited on the page.
//
// Keys: "library-admin-view", "lat-add-discipline", "lat-add-course", "lat-search",
// "lat-search-clear", "lat-crumb-root", "lat-crumb-<id>", "lat-crumb-here", "lat-node-<id>",
// "lat-expand-<id>", "lat-node-menu-<id>", "lat-course-<id>", "lat-remove-<id>", "lat-paths-<id>",
// "lat-<door>-<id>", "lat-error", "lat-match-count", "lat-no-match", "lat-unfiled-warning",
// "lat-unfiled-truncated", "lat-no-disciplines", "lat-nothing-here".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class LibraryAdminListController;

class LibraryAdminListView : public QWidget
{
    Q_OBJECT
public:
    explicit LibraryAdminListView(const RouteContext& route, QWidget* parent = nullptr);

    std::shared_ptr<LibraryAdminListController> controller() const { return _controller; }

private:
    std::shared_ptr<LibraryAdminListController> _controller;
};

} // namespace qm
