#include "app/core/attempts/player_types.h"

namespace qm {

QString toString(QuestionStatus status)
{
    switch (status) {
    case QuestionStatus::flagged:
        return QStringLiteral("QuestionStatus.flagged");
    case QuestionStatus::attempted:
        return QStringLiteral("QuestionStatus.attempted");
    case QuestionStatus::unattempted:
        return QStringLiteral("QuestionStatus.unattempted");
    }
    return {};
}

QString toString(SyncStatus status)
{
    switch (status) {
    case SyncStatus::syncing:
        return QStringLiteral("SyncStatus.syncing");
    case SyncStatus::synced:
        return QStringLiteral("SyncStatus.synced");
    case SyncStatus::pendingRetry:
        return QStringLiteral("SyncStatus.pendingRetry");
    case SyncStatus::refused:
        return QStringLiteral("SyncStatus.refused");
    }
    return {};
}

QString optionLetter(const std::optional<QString>& label, int index)
{
    const QString trimmed = label ? label->trimmed() : QString();
    if (!trimmed.isEmpty()) return trimmed;
    if (index < 0) return QString();
    // Past "Z" the letters go on as "AA", "AB", ... so a long list still names every option.
    QString letters;
    int n = index;
    do {
        letters.prepend(QChar(u'A' + n % 26));
        n = n / 26 - 1;
    } while (n >= 0);
    return letters;
}

} // namespace qm
