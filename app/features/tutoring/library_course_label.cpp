#include "app/features/tutoring/library_course_label.h"

namespace qm {

QString libraryCourseLabel(const std::optional<qm::api::LibraryCourseReferenceDto>& course)
{
    const QString title = course && course->title ? *course->title : QStringLiteral("Course");
    if (course && course->code && !course->code->isEmpty())
        return *course->code + QStringLiteral(" · ") + title;
    return title;
}

} // namespace qm
