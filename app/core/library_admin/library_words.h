#pragma once
// Wordings the Library pages and the subject experts' pages share.
//
//   label->setText(qm::libraryCourseCountLabel(node.courseCount.value_or(0)));   // "3 courses"
#include <QString>

namespace qm {

// "1 course", "3 courses".
QString libraryCourseCountLabel(qint64 count);

} // namespace qm
