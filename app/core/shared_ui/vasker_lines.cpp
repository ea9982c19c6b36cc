#include "app/core/shared_ui/vasker_lines.h"

#include <map>

namespace qm {

const QStringList& VaskerLines::all(MascotPose pose)
{
    static const std::map<MascotPose, QStringList> table{
        {MascotPose::serve,
         {QStringLiteral("Here you go."),
                         QStringLiteral("Try this one."), QStringLiteral("This one is on {topic}.")}},
         {MascotPose::thinking, {}},
         {MascotPose::correct,
          {QStringLiteral("Correct."), QStringLiteral("No shaking."), QStringLiteral("Clean.")}},
          {MascotPose::wrong,
           {QStringLiteral("Ooh, close. See why."),
                           QStringLiteral("Common one. Read the note."),
                                          QStringLiteral("Tricky one. The note explains.")}},
           {MascotPose::streak,
            {QStringLiteral("Three straight."),
                            QStringLiteral("You're on it."), QStringLiteral("On a roll.")}},
            {MascotPose::comeback,
             {QStringLiteral("That's the one."),
                             QStringLiteral("Back on it."), QStringLiteral("There it is.")}},
             {MascotPose::perfect,
              {QStringLiteral("Perfect round!"), QStringLiteral("Every one. Clean sweep.")}},
              {MascotPose::lowScore,
               {QStringLiteral("That topic bites. One more on {topic}?"),
                               QStringLiteral("Hard set. One more to settle it?"),
                                              QStringLiteral("Tough round. Another go?")}},
               {MascotPose::sessionEnd,
                {QStringLiteral("Good work. Another one?"),
                                QStringLiteral("Done. Another one?"),
                                               QStringLiteral("Nice and steady. Another?")}},
               };
    static const QStringList none;
    const auto found = table.find(pose);
    return found == table.end() ? none : found->second;
}

QStringList VaskerLines::usable(MascotPose pose, const std::optional<QString>& topic)
{
    const std::optional<QString> t = topic ? std::optional<QString>(topic->trimmed()) : std::nullopt;
    QStringList result;
    for (const QString& line : all(pose)) {
        if (!line.contains(topicPlaceholder)) {
            result << line;
        } else if (t && !t->isEmpty()) {
            QString filled = line;
            result << filled.replace(topicPlaceholder, *t);
        }
    }
    return result;
}

} // namespace qm
