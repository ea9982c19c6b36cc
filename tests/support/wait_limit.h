#pragma once
// The limit of every bounded wait in the tests ("try until the state shows, or fail after N ms"),
// scaled by QM_TEST_WAIT_SCALE (default 1). `./dev stress` sets 3, so a machine kept busy on
// every core still reaches the state a test waits for; CI runs with 1. A limit only bounds a wait
// for a state that comes: no test passes by waiting out its limit.
#include <QByteArray>
#include <QtGlobal>

#include <chrono>

namespace qm::testing {

inline double waitScale()
{
    static const double scale = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("QM_TEST_WAIT_SCALE").toDouble(&ok);
        return ok && value >= 1 ? value : 1.0;
    }();
    return scale;
}

inline int scaledWaitMs(int limitMs) { return int(limitMs * waitScale()); }

inline std::chrono::milliseconds scaledWait(std::chrono::milliseconds limit)
{
    return std::chrono::milliseconds(static_cast<long long>(double(limit.count()) * waitScale()));
}

} // namespace qm::testing
