#include "format/qm_format.h"

namespace qm {

QString formatFileSize(qint64 bytes)
{
    if (bytes < 0) return QStringLiteral("0 B");
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    return QString::number(value, 'f', unit == 0 ? 0 : 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

std::optional<QString> formatQuestionCount(std::optional<int> count)
{
    if (!count || *count == 0) return std::nullopt;
    if (*count == 1) return QStringLiteral("1 question");
    return QString::number(*count) + QStringLiteral(" questions");
}

} // namespace qm
