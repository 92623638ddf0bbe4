// Test helper for the process tests, by its first argument:
//   sleep <ms>            sleeps, then exits 0
//   exit <code>           exits with that code
//   pwd                   exits 0 when the working folder holds "marker"
//   env <NAME> <value>    exits 0 when the variable has that value
//   mutex <name> <ms>     takes the named mutex (exit 3 when held), holds it <ms>
//   crash <folder>        installs a handler of its own, then the crash handler,
//                         then dereferences a null pointer
//   crash-replaced <folder>  installs the crash handler, lets another handler
//                         replace it, installs again, then crashes
//   abort <folder>        installs the crash handler, then calls abort()
//   open <target>         calls ShellOpen and exits 0 when the opener started
//   broken-pipe [ignore]  writes into a pipe with no reader (after
//                         IgnoreBrokenPipes when asked); 0 when that gave EPIPE
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/proc/crash_handler.h"
#include "platform/proc/named_mutex.h"
#include "platform/proc/shell_open.h"
#include "platform/proc/signals.h"

namespace {

std::string g_marker;

// The handler that was there first: leaves a mark so the test sees the chain.
void EarlierHandler(int) {
    int fd = ::open(g_marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string mode = argv[1];
    if (mode == "sleep" && argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (mode == "exit" && argc == 3) return std::atoi(argv[2]);
    if (mode == "broken-pipe") {
        // Writes into a pipe whose reader is gone: 0 when the write failed
        // with EPIPE and the process lived, "ignore" asking for it first.
        if (argc == 3 && std::string(argv[2]) == "ignore") crest::proc::IgnoreBrokenPipes();
        int fds[2];
        if (::pipe(fds) != 0) return 1;
        ::close(fds[0]);
        return ::write(fds[1], "x", 1) < 0 && errno == EPIPE ? 0 : 1;
    }
    if (mode == "pwd") return ::access("marker", F_OK) == 0 ? 0 : 1;
    if (mode == "env" && argc == 4) {
        const char* value = std::getenv(argv[2]);
        return value != nullptr && std::strcmp(value, argv[3]) == 0 ? 0 : 1;
    }
    if (mode == "mutex" && argc == 4) {
        crest::proc::NamedMutex::Result result;
        auto mutex = crest::proc::NamedMutex::TryAcquire(argv[2], &result);
        if (result == crest::proc::NamedMutex::Result::kAlreadyHeld) return 3;
        if (!mutex) return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
        return 0;
    }
    if (mode == "crash" && argc == 3) {
        g_marker = std::string(argv[2]) + "/earlier-handler-ran";
        struct sigaction earlier {};
        earlier.sa_handler = EarlierHandler;
        sigemptyset(&earlier.sa_mask);
        sigaction(SIGSEGV, &earlier, nullptr);
        crest::proc::CrashDumpOptions options;
        options.folder = argv[2];
        if (!crest::proc::InstallCrashHandler(options)) return 1;
        volatile int* nothing = nullptr;
        return *nothing;
    }
    if (mode == "crash-replaced" && argc == 3) {
        g_marker = std::string(argv[2]) + "/later-handler-ran";
        crest::proc::CrashDumpOptions options;
        options.folder = argv[2];
        if (!crest::proc::InstallCrashHandler(options)) return 1;
        signal(SIGSEGV, EarlierHandler);  // a library taking the signal over
        if (!crest::proc::InstallCrashHandler(options)) return 1;
        volatile int* nothing = nullptr;
        return *nothing;
    }
    if (mode == "abort" && argc == 3) {
        crest::proc::CrashDumpOptions options;
        options.folder = argv[2];
        options.prefix = "Abort";
        if (!crest::proc::InstallCrashHandler(options)) return 1;
        std::abort();
    }
    if (mode == "open" && argc == 3) return crest::proc::ShellOpen(argv[2]) ? 0 : 1;
    return 2;
}
