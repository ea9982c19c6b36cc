#include "app/core/organisation/institutions/institution_texts.h"

namespace qm {

QString joinRequestsLabel(qint64 count)
{
    if (count < 1) return QStringLiteral("Join requests");
    return QStringLiteral("Join requests (%1)").arg(count);
}

QString deleteClassWarning(qint64 waiting)
{
    QString text = QStringLiteral("Nobody has joined it yet, so it can be deleted.");
    if (waiting == 1)
        text += QStringLiteral(" The 1 student waiting to join will be turned away.");
    else if (waiting != 0)
        text += QStringLiteral(" The %1 students waiting to join will be turned away.").arg(waiting);
    text += QStringLiteral(" This cannot be undone.");
    return text;
}

QString programmeKindLabel(const qm::api::BrowseProgrammeDto& programme)
{
    qint64 stages = 0;
    if (programme.stageCount)
        stages = *programme.stageCount;
    else if (programme.stages)
        stages = qint64(programme.stages->size());
    const QString kind = programme.kind.value_or(QString());
    if (kind == QLatin1String("EXAM")) return QStringLiteral("Exam");
    const QString stageText =
        stages == 0 ? QStringLiteral("no stages yet")
                    : QStringLiteral("%1 stage%2").arg(stages).arg(stages == 1 ? "" : "s");
    if (kind == QLatin1String("DEGREE")) return QStringLiteral("Degree · ") + stageText;
    return stages > 0 ? stageText : QStringLiteral("Exam");
}

QString verificationSupportLabel(std::optional<qint64> supporters, std::optional<qint64> threshold)
{
    const qint64 n = supporters.value_or(0);
    if (n == 0) return QStringLiteral("Nobody has asked us to verify this yet");
    return QStringLiteral("%1 of %2 asked for this to be verified").arg(n).arg(threshold.value_or(0));
}

QString classKindLabel(const std::optional<QString>& kind)
{
    if (!kind) return QStringLiteral("Class");
    if (*kind == QLatin1String("PLATFORM")) return QStringLiteral("Platform class");
    if (*kind == QLatin1String("PROVIDER")) return QStringLiteral("Provider class");
    if (*kind == QLatin1String("SCHOOL")) return QStringLiteral("School class");
    return *kind; // a kind this client does not know, as the server sent it
}

} // namespace qm
