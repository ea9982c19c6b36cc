#include "app/core/shared_ui/vasker_reactions.h"

#include "app/core/shared_ui/vasker_lines.h"

namespace qm {

namespace {

// Right answers above this share of the questions close with sessionEnd, else lowScore.
constexpr int kVaskerRightWeight = 5;
constexpr int kVaskerTotalWeight = 2;

} // namespace

QString VaskerReaction::toString() const
{
    return QStringLiteral("VaskerReaction(%1, #%2, %3)")
                              .arg(mascotPoseInfo(pose).name)
                              .arg(seq)
                              .arg(line.value_or(QStringLiteral("-")));
}

VaskerReactions::VaskerReactions() : _random(QRandomGenerator::securelySeeded()) {}

std::optional<QString> VaskerReactions::pick(MascotPose pose)
{
    QStringList lines = VaskerLines::usable(pose);
    if (lines.isEmpty()) return std::nullopt;
    if (lines.size() > 1) {
        const auto last = _lastLine.find(pose);
        if (last != _lastLine.end()) lines.removeAll(last->second);
    }
    const QString chosen = lines.at(int(_random.bounded(quint32(lines.size()))));
    _lastLine[pose] = chosen;
    return chosen;
}

void VaskerReactions::react(MascotPose pose)
{
    std::optional<QString> line = pick(pose);
    ++_seq;
    reaction.set(VaskerReaction{pose, std::move(line), _seq});
}

void VaskerReactions::questionShown() { react(MascotPose::serve); }

void VaskerReactions::answering()
{
    const auto& current = reaction.peek();
    if (current && current->pose == MascotPose::thinking) return;
    react(MascotPose::thinking);
}

void VaskerReactions::answered(bool right)
{
    if (!right) {
        _rightInARow = 0;
        _lastWrong = true;
        react(MascotPose::wrong);
        return;
    }
    ++_rightInARow;
    const bool afterWrong = _lastWrong;
    _lastWrong = false;
    if (_rightInARow % streakEvery == 0)
        react(MascotPose::streak);
    else
        react(afterWrong ? MascotPose::comeback : MascotPose::correct);
}

void VaskerReactions::sessionEnded(int right, int total)
{
    if (total <= 0)
        react(MascotPose::sessionEnd);
    else if (right >= total)
        react(MascotPose::perfect);
    else if (kVaskerRightWeight * right > kVaskerTotalWeight * total)
        react(MascotPose::sessionEnd);
    else
        react(MascotPose::lowScore);
}

} // namespace qm
