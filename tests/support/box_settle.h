#pragma once
// Lets a box finish the file work queued so far while the test's objects still live: call it
// where a fixture ends (its destructor body or TearDown, before its FakeClock goes). Work that
// waits on the process clock's timers is moved on when that clock is a FakeClock.
#include "platform/state/clock.h"
#include "platform/storage/key_value_box.h"
#include "task_probe.h"

#include <chrono>

namespace qm::testing {

inline void settleBox(KeyValueBox& box)
{
    auto* fake = dynamic_cast<FakeClock*>(&Clock::instance());
    // A finished write may queue its pause after the flush that waited for it: a few rounds.
    for (int round = 0; round < 3; ++round) {
        auto flushed = watch(box.flush());
        spinUntil([&] {
            if (!flushed->done && fake) fake->advance(std::chrono::seconds(1));
            return flushed->done;
        });
        QCoreApplication::processEvents();
    }
}

} // namespace qm::testing
