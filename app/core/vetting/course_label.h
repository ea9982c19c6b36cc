#pragma once
// The one-line label the staff's quality and vetting pages give a course: "BIO101 · Biology", the
// code alone when the title is empty or the same, the title alone without a code.
//
//   label->setText(qm::vettingCourseLabel(course));   // a VettingCourseDto
#include "quillmere_api_client/model/vetting_course_dto.h"

#include <QString>

#include <optional>

namespace qm {

QString vettingCourseLabel(const std::optional<QString>& code, const std::optional<QString>& title);
QString vettingCourseLabel(const qm::api::VettingCourseDto& course);

} // namespace qm
