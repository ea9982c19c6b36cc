#pragma once
// Ends the requests a screen test left on their way before its objects go: call it where the
// fixture ends (TearDown, or the destructor body), while the pages and the network manager still
// live.
//
//   void TearDown() override { qm::test::endRequests(screen, _network); }
//
// A reply the network manager still runs when the manager goes is deleted without finishing, so
// the coroutine that awaits it (and everything that coroutine holds) is never resumed or freed.
// The demo service stops first: its open event streams and held answers end and it closes every
// connection, so each reply still running finishes with a connection error and its coroutine runs
// to its end, as it would when the network goes away.
#include "screen_harness.h"
#include "work_settle.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace qm::test {

using qm::testing::requestRunning;

inline bool endRequests(ScreenHarness& screen, QNetworkAccessManager& network)
{
    const auto running = [&] { return requestRunning(network); };
    screen.service().stop();
    // A coroutine that ends with the error may go on to another request (a retry, a reload).
    for (int round = 0; round < 3; ++round) {
        if (!screen.waitUntil([&] { return !running(); })) return false;
        screen.settle();
        if (!running()) return true;
    }
    return !running();
}

} // namespace qm::test
