#pragma once
// NativeCrashHandler: writes a crash report for a native crash (a fatal signal on Linux and
// macOS: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT; on Windows an unhandled structured exception,
// and SIGABRT of the C runtime) into the folder of pending reports, where the crash-reporting
// client finds it at the next start and sends it as it sends any other.
//
//   qm::NativeCrashHandler::prepare(folder, eventId, pieces); // the event around its three slots
//   qm::NativeCrashHandler::install();
//   qm::NativeCrashHandler::prepareThread(); // first thing on every other thread the process starts
//   qm::NativeCrashHandler::markReported(); // the terminate hook wrote its own event already
//
// At a crash nothing may allocate or lock (the heap may be what broke), so everything the report
// needs is made beforehand: `prepare` takes the event's JSON as pieces of text, each followed by
// a slot that the handler fills at the crash (the failure's type, its text, the time in whole
// seconds since the epoch). The handler writes them into "<folder>/<name>.json.part" with plain
// system calls, renames it to "<name>.json" and then lets the crash take its usual course (the
// signal's default action, or the system's handling of the exception). At most one report per
// process.
//
// A stack overflow leaves no stack for the handler, so each thread needs room of its own set
// aside for it: on Linux and macOS an alternate signal stack per thread (new threads do not
// inherit one), on Windows a stack guarantee per thread (SetThreadStackGuarantee) for the
// exception filter. `install` gives the installing thread its room; every other thread gets it
// from `prepareThread` at its start (the SQL worker's thread, the thread pool's threads: see
// platform/state/thread_start.h). Without it a stack overflow on that thread faults again inside
// the handler and writes no report.
//
// Qt-free, so the Windows host's cross-build can check it too. `prepare` and `install` from the
// UI thread; the handler runs on whichever thread crashed.
#include <string>
#include <vector>

namespace qm {

class NativeCrashHandler
{
public:
    enum class Slot { none, type, value, time };
    struct Piece
    {
        std::string text;
        Slot then = Slot::none; // what follows the text
    };

    // The report a crash will write (replaces the one prepared before). `folder` (UTF-8) must
    // exist; `name` is the file's name without extension (unique: the event's id).
    static void prepare(const std::string& folder, const std::string& name, std::vector<Piece> pieces);
    // Installs the handlers once; later calls do nothing.
    static void install();
    static bool installed();
    // Sets aside the calling thread's room for the handler (see above); once per thread, later
    // calls do nothing. The room goes with the thread.
    static void prepareThread();
    // This process's crash was reported already (by the terminate hook): the signal that follows
    // (abort) writes nothing more.
    static void markReported();

    // What the handler writes for a fatal signal: "SIGSEGV" and "Segmentation fault", ...
    static const char* typeOfSignal(int signal);
    static const char* valueOfSignal(int signal);
};

} // namespace qm
