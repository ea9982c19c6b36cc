#pragma once
// VaskerReactions: the practice mascot's reactions on one page. The test player reports when it
// shows a question, while the student answers and each flash verdict; the result page reports
// the end of the session. Each report publishes a new current reaction (a pose, an optional
// line and a sequence number that grows with every reaction), even when pose and line repeat.
//
//   qm::VaskerReactions reactions;
//   reactions.questionShown();               // serve
//   reactions.answering();                   // thinking (once, until something else shows)
//   reactions.answered(true);                // correct, comeback, or streak on every third
//   reactions.sessionEnded(4, 5);            // perfect, sessionEnd or lowScore
//   qm::autorun(widget, [&] { if (auto r = reactions.reaction.value()) mascot->setPose(r->pose); });
//
// The same pose never shows the same line twice in a row (lines are picked at random among the
// others). Nothing is stored; an instance lives with the controller that made it. UI thread only.
#include "mascot/mascot_pose.h"
#include "platform/state/rx.h"

#include <QRandomGenerator>
#include <QString>

#include <map>
#include <optional>

namespace qm {

struct VaskerReaction
{
    MascotPose pose = MascotPose::serve;
    std::optional<QString> line;
    int seq = 0;

    // "VaskerReaction(<pose>, #<seq>, <line or ->)".
    QString toString() const;
    friend bool operator==(const VaskerReaction&, const VaskerReaction&) = default;
};

class VaskerReactions
{
public:
    static constexpr int streakEvery = 3;

    VaskerReactions();

    // The current reaction; none until the first.
    Rx<std::optional<VaskerReaction>> reaction{std::nullopt};

    void questionShown();
    // Thinking, unless the mascot already thinks.
    void answering();
    void answered(bool right);
    void sessionEnded(int right, int total);

private:
    std::optional<QString> pick(MascotPose pose);
    void react(MascotPose pose);

    QRandomGenerator _random;
    int _seq = 0;
    int _rightInARow = 0;
    bool _lastWrong = false;
    std::map<MascotPose, QString> _lastLine;
};

} // namespace qm
