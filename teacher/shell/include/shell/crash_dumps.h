#pragma once
// Crash dumps of the teacher program: on a fatal signal one dump file goes to
// the log folder, "CreateMiniDump<YYYYMMDD_hhmmss>.dmp", and the process then
// ends as it would have without it.

#include <ctime>
#include <string>

namespace lectern {

// Installs the dump handler for `log_dir`; false (logged) when it cannot.
bool InstallCrashDumps(const std::string& log_dir);

// Libraries loaded after start-up (the browser runtime, media) may put their
// own fatal-signal handlers in front of ours. Calling this after they have
// loaded puts ours back in front, handing on to theirs, and logs that it
// did. False when no handler was installed before or it cannot be renewed.
bool RenewCrashDumpsAfterLibraries();

// The dump file for a crash at `local_time`.
std::string CrashDumpFile(const std::string& log_dir, const std::tm& local_time);

}  // namespace lectern
