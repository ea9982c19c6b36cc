#pragma once
// UnsentAnswers: what the session warm-up uses of the attempts: the answers a crash or a lost
// connection left on the device go out as soon as a session is warm, even when the student never
// opens that test again. The study services' AttemptService implements it and is registered
// under it as well as its own type.
//
//   if (auto unsent = registry.findOrNull<qm::UnsentAnswers>())
//       qm::detach(unsent->replayEveryAttempt(), log, u"unsent answers"_s);
#include <QCoro/QCoroTask>

namespace qm {

class UnsentAnswers
{
public:
    virtual ~UnsentAnswers() = default;

    // Sends every unsent answer of the attempts in progress; gives how many are still unsent.
    [[nodiscard]] virtual QCoro::Task<int> replayEveryAttempt() = 0;
};

} // namespace qm
