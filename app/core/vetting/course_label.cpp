#include "app/core/vetting/course_label.h"

namespace qm {

QString vettingCourseLabel(const std::optional<QString>& code, const std::optional<QString>& title)
{
    const QString c = code.value_or(QString()).trimmed();
    const QString t = title.value_or(QString()).trimmed();
    if (c.isEmpty()) return t;
    if (t.isEmpty() || t == c) return c;
    return c + QStringLiteral(" · ") + t;
}

QString vettingCourseLabel(const qm::api::VettingCourseDto& course)
{
    return vettingCourseLabel(course.code, course.title);
}

} // namespace qm
