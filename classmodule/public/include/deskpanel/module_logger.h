#pragma once
// The class module's own daily log, apart from the host program's logs.
//
// The host hands over its log folder (SetLogFolder) and InitLogger opens
// "<folder>/Develop/logs/log.log" as a daily file: the lines of a day go to
// "log_YYYY-MM-DD.log" beside it, a new file begins at local midnight, an
// existing file is appended to. Every line is written at level info and is on
// disk when the call returns. At start, once the folder holds 8 or more
// ".log" files, all but today's are deleted.
//
// Lines look like "[2024-03-01 08:00:00.123 info Public.cpp Public::Name 42] text".
// Before InitLogger, and when the file cannot be opened, lines are dropped and
// the library goes on without its log. Secrets in lines are masked.

#include <memory>
#include <string>
#include <string_view>

#include "common/log/clock.h"

namespace deskpanel {

// The name the logger is registered under.
inline constexpr const char* kModuleLoggerName = "m_logger";

// The log folder the host passed (its '\' become '/'); empty until set.
void SetLogFolder(std::string folder);
std::string LogFolder();

// The clock that stamps lines and picks the day file; the system clock unless
// a test sets another. Set it before InitLogger.
void SetLoggerClock(std::shared_ptr<const crest::log::Clock> clock);

// "<folder>/Develop/logs/log.log" for the folder, '\' turned into '/'.
std::string LogBasePath(std::string_view folder);
// The day file of the base path at `time`: "<dir>/log_YYYY-MM-DD.log".
std::string DayFileFor(std::string_view base_path, const crest::log::LocalTime& time);

// Creates (or replaces) the logger on LogFolder() and clears old day files.
void InitLogger();
// True once InitLogger has made a logger.
bool LoggerReady();
// Drops the logger (tests). Once InitLogger has made one, this also runs by
// itself when the code goes (dlclose or exit), before the logger registry does.
void ShutdownLogger();

// Deletes every "*.log" in `folder` except `keep_name` once there are 8 or
// more of them, `keep_name` included. Returns how many were deleted.
int ClearOldLogs(const std::string& folder, const std::string& keep_name);

// Writes one line at level info with its source place. `file` and `routine`
// name the writer ("Public.cpp", "Public::GetHttpServerInfo").
void WriteLogLine(const char* file, int line, const char* routine, std::string_view message);

}  // namespace deskpanel
