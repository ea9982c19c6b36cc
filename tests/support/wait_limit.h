#pragma once
// The limit of every bounded wait in the tests ("try until the state shows, or fail after N ms"),
// scaled by QM_TEST_WAIT_SCALE (default 3, so a limit written as 5 s is 15 s). A limit only bounds
// a wait for a state that comes: no test passes by waiting out its limit, so a longer one costs a
// passing test nothing, and the suite on two busy cores (a cold `.ci/run` on a small machine once
// took 5.5 s to show a switch's answer) still reaches every state it waits for. A failing test
// takes the longer limit to report; QM_TEST_WAIT_SCALE=1 gives the written limits back.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <chrono>

namespace qm::testing {

inline double waitScale()
{
    static const double scale = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("QM_TEST_WAIT_SCALE").toDouble(&ok);
        return ok && value >= 1 ? value : 3.0;
    }();
    return scale;
}

inline int scaledWaitMs(int limitMs) { return int(limitMs * waitScale()); }

inline std::chrono::milliseconds scaledWait(std::chrono::milliseconds limit)
{
    return std::chrono::milliseconds(static_cast<long long>(double(limit.count()) * waitScale()));
}

} // namespace qm::testing
