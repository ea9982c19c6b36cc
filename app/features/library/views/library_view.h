#pragma once
// LibraryView: the page of "/home/library", drawn from LibraryController: the search row (with
// "Add" for managers), the trail of the open discipline and its own card, the disciplines
// under it, the courses here or across the Library, "Show more", and the unfiled courses at the
// root for managers. The back control and Alt+Left step back through visited disciplines
// before the page is left.
//
// Keys (objectName): "library-search", "library-add" (its menu entries "library-add-course",
// "library-add-discipline"), "library-more", "library-back", "library-trail", "library-intro",
// "library-no-disciplines", "library-no-courses", "library-unfiled-warning",
// "library-unfiled-partial"; per discipline "library-node-<id>", "library-here-<id>",
// "library-node-name-<id>", "library-sme-standing-<id>", "library-node-menu-<id>" (entries
// "library-ask-sme-<id>", "library-rename-<id>", "library-delete-<id>"), "library-note-<id>";
// per course "library-course-<id>", "library-tutor-standing-<id>", "library-remove-<id>",
// "library-ask-tutor-<id>", "library-paths-<id>", "library-<door>-<id>".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class LibraryController;

class LibraryView : public QWidget
{
    Q_OBJECT
public:
    explicit LibraryView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<LibraryController>& controller() const { return _controller; }

private:
    std::shared_ptr<LibraryController> _controller;
};

} // namespace qm
