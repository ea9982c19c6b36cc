#pragma once
// LibraryTutorsView: the page of "/home/admin/library-course/:courseId/tutors": the "Tutors"
// tab (explanation, the people search that adds tutors, the refusal card, the pool) and the
// "Classes" tab (each class with its lead), under the course's label.
//
// Keys: "library-tutors-tabs" (tabs "tutors", "classes"), "library-tutors-error",
// "libraryTutorSearch", "library-tutors-searching", "library-tutors-nobody",
// "library-tutors-empty", "library-classes-empty"; per person "library-tutor-result-<userId>",
// "library-tutor-add-<userId>" (menu entries "library-tutor-add-tutor-<userId>",
// "library-tutor-add-primary-<userId>"), "library-tutor-adding-<userId>",
// "library-tutor-in-pool-<userId>"; per tutor "library-tutor-<id>", "tutorActions-<id>"
// (entries "tutor-make-primary", "tutor-capacity", "tutor-available", "tutor-hand-on",
// "tutor-stand-down"); per class "library-class-<groupId>", "library-class-lead-<groupId>",
// "library-class-gap-<groupId>", "classActions-<groupId>" (entries "class-move-lead",
// "class-unpin"); dialogs "capacity-choice-<n|none>", "lead-choice-<userId>".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class LibraryTutorsController;

class LibraryTutorsView : public QWidget
{
    Q_OBJECT
public:
    explicit LibraryTutorsView(const RouteContext& route, QWidget* parent = nullptr);

    const std::shared_ptr<LibraryTutorsController>& controller() const { return _controller; }

private:
    std::shared_ptr<LibraryTutorsController> _controller;
};

} // namespace qm
