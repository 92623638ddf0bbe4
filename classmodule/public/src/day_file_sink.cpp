/*
 * Writes each log line to the file DayFileFor names for its local date, changing files when that
 * name changes.
 */
#include "day_file_sink.h"

#include <ctime>

#include "deskpanel/module_logger.h"

namespace deskpanel {

DayFileSink::DayFileSink(std::string base_path) : base_path_(std::move(base_path)) {}

void DayFileSink::sink_it_(const spdlog::details::log_msg& msg) {
    const std::time_t seconds = spdlog::log_clock::to_time_t(msg.time);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    crest::log::LocalTime day;
    day.year = tm.tm_year + 1900;
    day.month = tm.tm_mon + 1;
    day.day = tm.tm_mday;
    const std::string wanted = DayFileFor(base_path_, day);
    if (wanted != current_) {
        file_.close();
        // Cleared before the open, which may throw: current_ then stays empty, so the next line
        // tries again and flush_ leaves the closed file alone.
        current_.clear();
        file_.open(wanted, false);  // creates the folders; appends; throws when it cannot
        current_ = wanted;
    }
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    file_.write(formatted);
}

void DayFileSink::flush_() {
    if (!current_.empty()) file_.flush();
}

}  // namespace deskpanel
