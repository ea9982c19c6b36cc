#include "app/features/exam_formats/models/paper_label.h"

#include <QStringList>

namespace qm {

QString examPaperLabel(const std::optional<QString>& formatName, std::optional<qint64> minutes,
                       const std::optional<QString>& paperName)
{
    QStringList parts;
    for (const auto& name : {formatName, paperName})
        if (name && !name->trimmed().isEmpty()) parts << name->trimmed();
    QString label = parts.join(QStringLiteral(" · "));
    if (label.isEmpty()) label = QStringLiteral("Exam paper");
    if (minutes && *minutes > 0) label += QStringLiteral(", ") + paperDuration(*minutes);
    return label;
}

QString paperDuration(qint64 minutes)
{
    const qint64 h = minutes / 60;
    const qint64 m = minutes % 60;
    if (h == 0) return QString::number(minutes) + QStringLiteral(" min");
    if (m == 0) return QString::number(h) + QStringLiteral(" h");
    return QString::number(h) + QStringLiteral(" h ") + QString::number(m) + QStringLiteral(" min");
}

} // namespace qm
