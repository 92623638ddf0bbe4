#include "platform/proc/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace crest::proc {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kMaxSignal = 65;

// Everything the handler reads is set up front; it touches nothing else.
struct HandlerState {
    char path_head[4096];  // folder + "/" + prefix
    char path_tail[256];   // extension
    std::atomic<long> utc_offset{0};
    struct sigaction previous[kMaxSignal];
    bool installed = false;
};
HandlerState g_state;
std::mutex g_install_mutex;  // guards installing, never taken by the handler
std::atomic_flag g_in_handler = ATOMIC_FLAG_INIT;
char g_alt_stack[64 * 1024];

// --- async-signal-safe helpers --------------------------------------------

void PutBytes(int fd, const char* text, std::size_t left) {
    while (left > 0) {
        ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void Put(int fd, const char* text) { PutBytes(fd, text, std::strlen(text)); }

// Writes `value` in `base` with at least `width` digits into `out`.
char* Digits(char* out, unsigned long long value, unsigned base, int width) {
    char buffer[32];
    int n = 0;
    do {
        buffer[n++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && n < 32);
    while (n < width && n < 32) buffer[n++] = '0';
    while (n > 0) *out++ = buffer[--n];
    *out = '\0';
    return out;
}

void PutNumber(int fd, unsigned long long value, unsigned base = 10, int width = 1) {
    char buffer[40];
    Digits(buffer, value, base, width);
    Put(fd, buffer);
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        case SIGTRAP:
            return "SIGTRAP";
        case SIGSYS:
            return "SIGSYS";
        default:
            return "signal";
    }
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(long long z, int* year, unsigned* month, unsigned* day) {
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    auto doe = static_cast<unsigned>(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = static_cast<long long>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    *day = doy - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<int>(y + (*month <= 2));
}

// "YYYYMMDD_HHMMSS" of the local time now.
void Stamp(char* out) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    long long local = static_cast<long long>(now.tv_sec) + g_state.utc_offset.load();
    long long days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    long long seconds = local - days * 86400;
    int year;
    unsigned month, day;
    CivilFromDays(days, &year, &month, &day);
    out = Digits(out, static_cast<unsigned long long>(year), 10, 1);
    out = Digits(out, month, 10, 2);
    out = Digits(out, day, 10, 2);
    *out++ = '_';
    out = Digits(out, static_cast<unsigned long long>(seconds / 3600), 10, 2);
    out = Digits(out, static_cast<unsigned long long>(seconds / 60 % 60), 10, 2);
    Digits(out, static_cast<unsigned long long>(seconds % 60), 10, 2);
}

// Writes the dump of the fatal signal: signal, code, address, process, time,
// backtrace and memory map.
void WriteMiniDump(int sig, siginfo_t* info) {
    char stamp[32];
    Stamp(stamp);
    char path[4096 + 256 + 32];
    path[0] = '\0';
    std::strncat(path, g_state.path_head, sizeof(path) - 1);
    std::strncat(path, stamp, sizeof(path) - std::strlen(path) - 1);
    std::strncat(path, g_state.path_tail, sizeof(path) - std::strlen(path) - 1);
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    Put(fd, "crash dump\nsignal: ");
    PutNumber(fd, static_cast<unsigned>(sig));
    Put(fd, " (");
    Put(fd, SignalName(sig));
    Put(fd, ")\ncode: ");
    int code = info != nullptr ? info->si_code : 0;
    if (code < 0) Put(fd, "-");
    PutNumber(fd, static_cast<unsigned>(code < 0 ? -code : code));
    Put(fd, "\naddress: 0x");
    PutNumber(fd, reinterpret_cast<std::uintptr_t>(info != nullptr ? info->si_addr : nullptr), 16,
              16);
    Put(fd, "\npid: ");
    PutNumber(fd, static_cast<unsigned long long>(::getpid()));
    Put(fd, "\ntime: ");
    Put(fd, stamp);
    Put(fd, "\n\nbacktrace:\n");
    void* frames[64];
    int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    Put(fd, "\nmaps:\n");
    int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char buffer[4096];
        ssize_t n;
        // Copied as bytes: a full read leaves no room for a terminator.
        while ((n = ::read(maps, buffer, sizeof(buffer))) > 0)
            PutBytes(fd, buffer, static_cast<std::size_t>(n));
        ::close(maps);
    }
    ::close(fd);
}

// The handler of the fatal signals: writes one dump (the first signal only),
// then hands the signal on.
void WriteCrashDump(int sig, siginfo_t* info, void* context) {
    if (!g_in_handler.test_and_set()) WriteMiniDump(sig, info);
    // Hand on to whoever was there before us.
    const struct sigaction& previous = g_state.previous[sig];
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(sig, info, context);
    } else if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL &&
               previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
    }
    // Then end as the signal's default would: the signal is blocked while we
    // run, so the raised one arrives as this handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(sig, &fallback, nullptr);
    ::raise(sig);
}

long CurrentUtcOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local.tm_gmtoff;
}

}  // namespace

std::string CrashDumpPath(const CrashDumpOptions& options, const std::tm& local_time) {
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%d%02d%02d_%02d%02d%02d", local_time.tm_year + 1900,
                  local_time.tm_mon + 1, local_time.tm_mday, local_time.tm_hour, local_time.tm_min,
                  local_time.tm_sec);
    return options.folder + "/" + options.prefix + stamp + options.extension;
}

bool InstallCrashHandler(const CrashDumpOptions& options) {
    if (options.folder.empty()) return false;
    std::string head = options.folder + "/" + options.prefix;
    if (head.size() >= sizeof(g_state.path_head) ||
        options.extension.size() >= sizeof(g_state.path_tail))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(options.folder, ec);

    std::lock_guard lock(g_install_mutex);
    // Load what backtrace() needs now, not inside the handler.
    void* warm[4];
    ::backtrace(warm, 4);
    g_state.utc_offset = CurrentUtcOffset();

    // Block the signals while the names change, so a crash on another
    // thread never sees half a path.
    sigset_t block, saved;
    sigemptyset(&block);
    for (int sig : kSignals) sigaddset(&block, sig);
    pthread_sigmask(SIG_BLOCK, &block, &saved);
    std::memcpy(g_state.path_head, head.c_str(), head.size() + 1);
    std::memcpy(g_state.path_tail, options.extension.c_str(), options.extension.size() + 1);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);

    if (!g_state.installed) {
        stack_t stack{};
        stack.ss_sp = g_alt_stack;
        stack.ss_size = sizeof(g_alt_stack);
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = WriteCrashDump;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) {
        // A handler that took our place since the last call is handed on to
        // from now on; ours goes back in front.
        struct sigaction current {};
        if (::sigaction(sig, nullptr, &current) != 0) return false;
        bool ours = (current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == WriteCrashDump;
        if (ours) continue;
        g_state.previous[sig] = current;
        if (::sigaction(sig, &action, nullptr) != 0) return false;
    }
    g_state.installed = true;
    return true;
}

}  // namespace crest::proc
