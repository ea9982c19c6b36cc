#include "app/core/library_admin/library_words.h"

namespace qm {

QString libraryCourseCountLabel(qint64 count)
{
    return count == 1 ? QStringLiteral("1 course") : QString::number(count) + QStringLiteral(" courses");
}

} // namespace qm
