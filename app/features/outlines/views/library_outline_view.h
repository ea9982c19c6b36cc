#pragma once
// The library outline editor ("/home/admin/library-course/:courseId/outline"): the course's
// topics, subtopics and points with their question counts in one card, a menu per row (add,
// rename, move up and down, move elsewhere, remove), "Add topic", "Import outline" and the import
// history. Leaving while an edit is still on its way asks first. An outline the user may not
// change shows without menus and buttons, with a line saying so.
//
// Keys: "library-outline", "outline-loading", "outline-error" with "outline-retry",
// "outline-heading", "outline-read-only", "outline-add-topic", "outline-import",
// "outline-import-history", "outline-empty", "outline-tree", per row "outline-row-<id>",
// "outline-count-<id>" and "outline-menu-<id>" (its QMenu "outline-menu-<id>-menu").
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class LibraryOutlineController;

class LibraryOutlineView : public QWidget
{
    Q_OBJECT
public:
    explicit LibraryOutlineView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<LibraryOutlineController> _controller;
};

class LibraryOutlineBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
