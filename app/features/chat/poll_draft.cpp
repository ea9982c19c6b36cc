#include "app/features/chat/poll_draft.h"

#include <QSet>

namespace qm {

const std::vector<PollClosingChoice>& pollClosingChoices()
{
    using namespace std::chrono_literals;
    static const std::vector<PollClosingChoice> choices{
        {PollClosing::never, QStringLiteral("No closing time"), std::nullopt},
         {PollClosing::hour, QStringLiteral("In 1 hour"), 1h},
          {PollClosing::day, QStringLiteral("In 1 day"), 24h},
           {PollClosing::threeDays, QStringLiteral("In 3 days"), 72h},
            {PollClosing::week, QStringLiteral("In 1 week"), 168h},
           };
    return choices;
}

QString toString(PollClosing value)
{
    static const char* names[] = {"never", "hour", "day", "threeDays", "week"};
    return QStringLiteral("PollClosing.") + QLatin1String(names[int(value)]);
}

std::optional<QString> pollDraftProblem(const QString& question, const std::vector<QString>& options)
{
    if (question.trimmed().isEmpty()) return QStringLiteral("Write the question.");
    std::vector<QString> kept;
    for (const auto& o : options)
        if (!o.trimmed().isEmpty()) kept.push_back(o.trimmed());
    if (kept.size() < 2) return QStringLiteral("A poll needs at least two options.");
    QSet<QString> seen;
    for (const auto& o : kept) {
        const QString lower = o.toLower();
        if (seen.contains(lower)) return QStringLiteral("Two options say the same thing: ") + o;
        seen.insert(lower);
    }
    return std::nullopt;
}

} // namespace qm
