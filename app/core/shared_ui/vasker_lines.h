#pragma once
// The practice mascot's lines, per pose. "{topic}" stands for a topic's name; such a line is
// only usable with a topic.
//
//   QStringList lines = qm::VaskerLines::usable(qm::MascotPose::lowScore, u"the carpal bones"_s);
#include "mascot/mascot_pose.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

class VaskerLines
{
public:
    static inline const QString topicPlaceholder = QStringLiteral("{topic}");

    VaskerLines() = delete;
    // Every line of the pose, in order (none for thinking).
    static const QStringList& all(MascotPose pose);
    // The lines that can be shown: those without the placeholder, and those with it filled in
    // with the trimmed topic when there is a non-blank one.
    static QStringList usable(MascotPose pose, const std::optional<QString>& topic = std::nullopt);
};

} // namespace qm
