#include "app/core/study_bank/exam_paper_label.h"

#include <QStringList>

namespace qm {

QString examPaperLabel(const std::optional<QString>& title, const std::optional<QString>& subtitle,
                       std::optional<qint64> durationMinutes)
{
    QStringList parts;
    for (const auto& part : {title, subtitle})
        if (part && !part->trimmed().isEmpty()) parts << part->trimmed();
    QString label = parts.isEmpty() ? QStringLiteral("Exam paper") : parts.join(QStringLiteral(" \u00B7 "));
    const qint64 minutes = durationMinutes.value_or(0);
    if (minutes <= 0) return label;
    label += QStringLiteral(", ");
    if (minutes < 60) return label + QString::number(minutes) + QStringLiteral(" min");
    if (minutes % 60 == 0) return label + QString::number(minutes / 60) + QStringLiteral(" h");
    return label + QString::number(minutes / 60) +
           QStringLiteral(" h ") + QString::number(minutes % 60) + QStringLiteral(" min");
}

} // namespace qm
