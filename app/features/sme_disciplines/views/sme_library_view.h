#pragma once
// SmeLibraryView: the page of "/home/sme/library": the intro, the search field, the trail, the
// open discipline's card with its ask, the disciplines beneath, the courses with their asks and
// "Show more".
//
// Keys: "sme-library-search", "sme-library-trail", "sme-library-more", "sme-library-no-courses";
// per discipline "sme-node-<id>", "sme-here-<id>", "sme-standing-<id>", "sme-note-<id>",
// "sme-ask-<id>"; per course "sme-course-<id>", "sme-course-standing-<id>",
// "sme-course-note-<id>", "sme-ask-tutor-<id>".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class SmeLibraryController;

class SmeLibraryView : public QWidget
{
    Q_OBJECT
public:
    explicit SmeLibraryView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<SmeLibraryController>& controller() const { return _controller; }

private:
    std::shared_ptr<SmeLibraryController> _controller;
};

} // namespace qm
