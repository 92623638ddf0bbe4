#pragma once
// Crash dumps: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGTRAP, SIGSYS) the handler writes one text file with the signal, the
// faulting address, the thread's backtrace and the process's memory map, then
// hands the signal on to the handler that was installed before it and lets
// it end the process as it would have without us. The handler does only
// async-signal-safe work: the file name is prepared at install time apart
// from the stamp, which is computed from the clock and the UTC offset taken
// at install time.

#include <ctime>
#include <string>

namespace crest::proc {

struct CrashDumpOptions {
    std::string folder;  // where the dump goes (created when missing)
    std::string prefix = "CreateMiniDump";
    std::string extension = ".dmp";
};

// Installs the handler, or on a later call re-points it to new options; false
// when the folder is empty or the handler cannot be installed. When another
// handler has replaced ours since (a library installing its own), calling
// again puts ours back in front and hands on to that one, so a late
// replacement cannot switch the dumps off. Only the calling thread gets the
// alternate signal stack that lets a stack overflow be reported.
bool InstallCrashHandler(const CrashDumpOptions& options);

// The dump's path for a local time: folder/prefix + "%d%02d%02d_%02d%02d%02d"
// + extension, e.g. folder/CreateMiniDump20240303_090507.dmp.
std::string CrashDumpPath(const CrashDumpOptions& options, const std::tm& local_time);

}  // namespace crest::proc
