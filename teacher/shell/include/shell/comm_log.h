#pragma once
// The communication log of the teacher program: classroom traffic and other
// notable events as title and text pairs, through a rotating spdlog logger
// "COM" on "Communicate-<start date>.log" in the log folder. The file keeps
// the start date for the whole run.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/log/clock.h"

namespace spdlog {
class logger;
}

namespace lectern {

// The communication log's spdlog name; the classroom hub writes through it.
inline constexpr const char* kCommLoggerName = "COM";

struct CommLogOptions {
    std::size_t max_file_size = 5242880;  // 5 MiB, then the file is rotated
    std::size_t max_files = 100;          // rotated files kept
};

// "<log_dir>/Communicate-YYYYMMDD.log" for the date of `time`.
std::string CommLogFileName(const std::string& log_dir, const crest::log::LocalTime& time);

// Creates the logger on today's file, replacing any earlier one. False when
// the file cannot be opened; WriteCommLog then writes nothing.
bool CreateCommLogger(const std::string& log_dir,
                      const crest::log::Clock& clock = *crest::log::DefaultClock(),
                      CommLogOptions options = {});

// Writes "title  text" at INFO and flushes, secrets masked. A text that holds
// "HeartBeat" anywhere is not written.
void WriteCommLog(std::string_view title, std::string_view text);

// The current logger, or null.
std::shared_ptr<spdlog::logger> CommLogger();

}  // namespace lectern
