#pragma once
// One write of a screen that runs one write at a time behind a busy flag.
//
//   if (busy.peek()) return;
//   busy.set(true);
//   launch(guardedWrite(&busy, attachStep(id), [this] { load(); }, [this](std::exception_ptr e) { fail(e); }));
//
//   Job<bool> attachStep(QString id) { co_await ...; succeed(u"Attached."_s); co_return true; }
//
// The caller sets the flag before it launches (so a second tap is refused at once). `step` sends
// the write and shows its own notice; it answers false when nothing was sent (a question answered
// no), and the flag clears with nothing more. A sent write clears the flag, then `done` runs (a
// reload, a step back). A failure escaping `step` goes to `failed` (e.g. the mapped message as a
// notice) and the flag clears. `busy` must outlive the job, as a controller's member does.
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <exception>
#include <functional>

namespace qm {

[[nodiscard]] Job<> guardedWrite(Rx<bool>* busy, Job<bool> step, std::function<void()> done,
                                 std::function<void(std::exception_ptr)> failed);

} // namespace qm
