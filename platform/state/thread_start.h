#pragma once
// ThreadStart: what every thread the process starts runs before its first job, such as the
// crash handler's room for a stack overflow (each thread needs its own).
//
//   qm::ThreadStart::setHook(&qm::NativeCrashHandler::prepareThread);  // once, at start-up
//   qm::ThreadStart::run();   // first thing on a thread of our own (the SQL worker's)
//
// setHook also reaches the threads of the global thread pool (QtConcurrent::run, QThreadPool
// jobs), whose starts nobody sees: it starts one job per thread the pool may hold, each running
// the hook and waiting until all have begun, so every pool thread runs it once; and it keeps
// those threads from then on (they never expire), so no later pool thread misses it. The jobs
// do not hold up the caller. A hook must be cheap and safe to run twice on one thread.
// setHook from the UI thread; run from any thread.

class QThreadPool;

namespace qm::ThreadStart {

using Hook = void (*)();

// Installs `hook` (none: no hook) and runs it on every thread of `pool` (none: the global one).
void setHook(Hook hook, QThreadPool* pool = nullptr);
// Runs the hook, when one is installed, on the calling thread.
void run();

} // namespace qm::ThreadStart
