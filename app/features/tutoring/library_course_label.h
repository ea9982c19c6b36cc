#pragma once
// The label of a Library course wherever the tutoring pages name one: "PHY-L201 · Mechanics",
// the title alone when the course has no code, "Course" for a missing title or course.
#include "quillmere_api_client/model/library_course_reference_dto.h"

#include <QString>

#include <optional>

namespace qm {

QString libraryCourseLabel(const std::optional<qm::api::LibraryCourseReferenceDto>& course);

} // namespace qm
