#pragma once
// ScoreChangeHook: what the core services use of the score-change handling of the study
// services. The study services' ScoreChangeService implements it and is registered under it too.
#include <QCoro/QCoroTask>

namespace qm {

class ScoreChangeHook
{
public:
    virtual ~ScoreChangeHook() = default;

    // Drops the response cache's saved answers under "/api/v1/attempts", "/api/v1/analytics",
    // "/api/v1/groups", "/api/v1/study-plans" and "/api/v1/me/home", in this order, ignoring a
    // failure for any one prefix. Never fails.
    [[nodiscard]] virtual QCoro::Task<> forgetRemarkedScores() = 0;
};

} // namespace qm
