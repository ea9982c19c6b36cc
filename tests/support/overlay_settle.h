#pragma once
// Closes the dialogs and sheets a test left open, as Escape would, and lets the coroutines that
// awaited them go on to their end while the pages, the registry and the clock still live: call it
// where a fixture ends (TearDown, or the destructor body), before the pages are replaced.
//
//   void TearDown() override { qm::test::closeOverlays(screen); ... }
//
// A dialog's or sheet's answer reaches its coroutine from the event loop. One still open when the
// harness goes is answered with none as its layer closes, and that answer is then delivered in the
// next test of the process (after the registry it reads is gone) or never (its frame leaks).
#include "screen_harness.h"

#include "platform/state/navigator.h"
#include "platform/state/overlays.h"

namespace qm::test {

inline bool closeOverlays(ScreenHarness& screen)
{
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) return true;
    // A coroutine that goes on after its answer may open the next one (a confirmation): a few rounds.
    for (int round = 0; round < 3 && layer->openOverlayCount() > 0; ++round) {
        layer->dismissAll();
        screen.settle();
    }
    layer->clearNotices();
    return layer->openOverlayCount() == 0;
}

} // namespace qm::test
