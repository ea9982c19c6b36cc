#pragma once
// The refusal card of the tutor pool: why the server would not add the person (they study
// where tests are drawn from the course), the places, "Remove from class" where staff may, and
// once nothing is left in the way, "Add as tutor" / "Add as primary".
//
// Keys: "tutor-refusal" (refused) or "tutor-refusal-clear", "tutor-refusal-dismiss",
// "tutor-refusal-place-<i>", "tutor-refusal-remove-<spaceId>", "tutor-refusal-hint",
// "tutor-refusal-add", "tutor-refusal-add-primary".
#include "app/features/tutoring/tutor_refusal.h"

#include <memory>

class QWidget;

namespace qm {

class LibraryTutorsController;

QWidget* makeTutorRefusalCard(std::shared_ptr<LibraryTutorsController> controller,
                              const TutorRefusal& refusal);

} // namespace qm
