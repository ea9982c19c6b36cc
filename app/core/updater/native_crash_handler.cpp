#include "app/core/updater/native_crash_handler.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qm {

namespace {

// What a crash writes, made before any crash. Never freed: a crash on another thread may be
// reading the one that a later prepare() replaces.
struct PreparedReport
{
    std::vector<NativeCrashHandler::Piece> pieces;
#if defined(_WIN32)
    std::wstring partPath;
    std::wstring finalPath;
#else
    std::string partPath;
    std::string finalPath;
#endif
};

std::atomic<const PreparedReport*> g_prepared{nullptr};
std::atomic<bool> g_reported{false};
std::atomic<bool> g_installed{false};

struct NamedSignal
{
    int signal;
    const char* type;
    const char* value;
};

const NamedSignal kSignals[] = {
    {SIGSEGV, "SIGSEGV", "Segmentation fault"},
#if defined(SIGBUS)
    {SIGBUS, "SIGBUS", "Bus error"},
#endif
    {SIGFPE, "SIGFPE", "Floating-point exception"},
    {SIGILL, "SIGILL", "Illegal instruction"},
    {SIGABRT, "SIGABRT", "Aborted"},
};

// Whole seconds as decimal digits into `out` (at least 21 characters); gives the length.
std::size_t decimal(long long value, char* out)
{
    char reversed[24];
    std::size_t n = 0;
    const bool negative = value < 0;
    unsigned long long rest = negative ? 0ull - static_cast<unsigned long long>(value)
                                       : static_cast<unsigned long long>(value);
    do {
        reversed[n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0 && n < sizeof reversed);
    std::size_t length = 0;
    if (negative) out[length++] = '-';
    while (n > 0)
        out[length++] = reversed[--n];
    return length;
}

#if defined(_WIN32)
std::wstring wide(const std::string& text)
{
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}
#endif

// The report of this crash, with system calls only (no allocation, no lock).
void writeReport(const char* type, const char* value)
{
    if (g_reported.exchange(true)) return;
    const PreparedReport* report = g_prepared.load();
    if (!report) return;
    char seconds[24];
    const std::size_t secondsLength = decimal(static_cast<long long>(std::time(nullptr)), seconds);
#if defined(_WIN32)
    HANDLE file = CreateFileW(report->partPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const auto put = [file](const char* data, std::size_t size) {
        DWORD written = 0;
        if (size > 0) WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
    };
#else
    const int file = ::open(report->partPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0) return;
    const auto put = [file](const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(file, data, size);
            if (written <= 0) return;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    };
#endif
    for (const NativeCrashHandler::Piece& piece : report->pieces) {
        put(piece.text.data(), piece.text.size());
        switch (piece.then) {
        case NativeCrashHandler::Slot::none:
            break;
        case NativeCrashHandler::Slot::type:
            put(type, std::strlen(type));
            break;
        case NativeCrashHandler::Slot::value:
            put(value, std::strlen(value));
            break;
        case NativeCrashHandler::Slot::time:
            put(seconds, secondsLength);
            break;
        }
    }
#if defined(_WIN32)
    FlushFileBuffers(file);
    CloseHandle(file);
    MoveFileExW(report->partPath.c_str(), report->finalPath.c_str(), MOVEFILE_REPLACE_EXISTING);
#else
    ::fsync(file);
    ::close(file);
    ::rename(report->partPath.c_str(), report->finalPath.c_str());
#endif
}

void onFatalSignal(int signal)
{
    writeReport(NativeCrashHandler::typeOfSignal(signal), NativeCrashHandler::valueOfSignal(signal));
    // The usual end of this signal (a core dump, the system's crash report).
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

#if defined(_WIN32)
// What the exception filter may use of a thread's stack after it overflowed.
constexpr ULONG kStackGuaranteeBytes = 64 * 1024;

thread_local bool t_threadPrepared = false;
#else
// The alternate signal stack of one thread, given back when the thread ends.
struct ThreadSignalStack
{
    void* memory = nullptr;

    ~ThreadSignalStack()
    {
        if (!memory) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        std::free(memory);
    }
};

thread_local ThreadSignalStack t_signalStack;

std::size_t signalStackBytes()
{
    const std::size_t least = 64 * 1024;
    const std::size_t asked = static_cast<std::size_t>(SIGSTKSZ) * 4;
    return asked > least ? asked : least;
}
#endif

#if defined(_WIN32)
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;

struct NamedCode
{
    DWORD code;
    const char* type;
    const char* value;
};

const NamedCode kCodes[] = {
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION", "Access violation"},
    {EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW", "Stack overflow"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION", "Illegal instruction"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO", "Integer division by zero"},
    {EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR", "Page could not be read"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED", "Array bounds exceeded"},
    {EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION", "Privileged instruction"},
};

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* info)
{
    const DWORD code = info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0;
    const char* type = "EXCEPTION_UNHANDLED";
    const char* value = "Unhandled exception";
    for (const NamedCode& named : kCodes) {
        if (named.code == code) {
            type = named.type;
            value = named.value;
        }
    }
    writeReport(type, value);
    return g_previousFilter ? g_previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}
#endif

} // namespace

void NativeCrashHandler::prepare(const std::string& folder, const std::string& name, std::vector<Piece> pieces)
{
    auto* report = new PreparedReport;
    report->pieces = std::move(pieces);
#if defined(_WIN32)
    report->partPath = wide(folder + "\\" + name + ".json.part");
    report->finalPath = wide(folder + "\\" + name + ".json");
#else
    report->partPath = folder + "/" + name + ".json.part";
    report->finalPath = folder + "/" + name + ".json";
#endif
    g_prepared.store(report);
}

void NativeCrashHandler::install()
{
    if (g_installed.exchange(true)) return;
    prepareThread();
#if defined(_WIN32)
    g_previousFilter = SetUnhandledExceptionFilter(&onUnhandledException);
    std::signal(SIGABRT, &onFatalSignal);
#else
    struct sigaction action{};
    action.sa_handler = &onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (const NamedSignal& named : kSignals)
        sigaction(named.signal, &action, nullptr);
#endif
}

bool NativeCrashHandler::installed() { return g_installed.load(); }

void NativeCrashHandler::prepareThread()
{
#if defined(_WIN32)
    if (t_threadPrepared) return;
    t_threadPrepared = true;
    ULONG guarantee = kStackGuaranteeBytes;
    SetThreadStackGuarantee(&guarantee);
#else
    if (t_signalStack.memory) return;
    // A thread that has an alternate stack of someone else's keeps it.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    stack_t alternate{};
    alternate.ss_size = signalStackBytes();
    alternate.ss_sp = std::malloc(alternate.ss_size);
    if (!alternate.ss_sp) return;
    if (sigaltstack(&alternate, nullptr) != 0) {
        std::free(alternate.ss_sp);
        return;
    }
    t_signalStack.memory = alternate.ss_sp;
#endif
}

void NativeCrashHandler::markReported() { g_reported.store(true); }

const char* NativeCrashHandler::typeOfSignal(int signal)
{
    for (const NamedSignal& named : kSignals)
        if (named.signal == signal) return named.type;
    return "SIGNAL";
}

const char* NativeCrashHandler::valueOfSignal(int signal)
{
    for (const NamedSignal& named : kSignals)
        if (named.signal == signal) return named.value;
    return "Fatal signal";
}

} // namespace qm
