/*
 * Writes printf-style lines to one process-wide daily log, made under the data folder on first use
 * unless SetCastLogBase has already put one in the slot. The mutex covers fetching or replacing
 * the shared pointer, while the write itself runs outside it.
 */
#include "screencast/cast_log.h"

#include <cstdarg>
#include <memory>
#include <mutex>

#include "common/log/daily_log.h"
#include "common/log/daily_log_kinds.h"
#include "platform/proc/folders.h"

namespace crest::cast {
namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

// Guarded by LogMutex(); made on first use.
std::shared_ptr<const crest::log::DailyLog>& LogSlot() {
    static std::shared_ptr<const crest::log::DailyLog> log;
    return log;
}

std::shared_ptr<const crest::log::DailyLog> MakeLog(const std::string& base) {
    return std::make_shared<const crest::log::DailyLog>(
        crest::log::MyLogOptions(base, "H264Test_", "[H264Test_]"));
}

std::shared_ptr<const crest::log::DailyLog> Log() {
    std::lock_guard lock(LogMutex());
    // Tested and filled under one lock, so two threads logging first cannot make two logs.
    if (!LogSlot()) LogSlot() = MakeLog(crest::proc::DataFolder());
    return LogSlot();
}

}  // namespace

void CastLog(const char* format, ...) {
    // This copy keeps the log alive through the write, even if SetCastLogBase swaps the slot
    // meanwhile.
    auto log = Log();
    va_list args;
    va_start(args, format);
    log->VWritef(format, args);
    va_end(args);
}

void SetCastLogBase(const std::string& base) {
    auto log = MakeLog(base);
    std::lock_guard lock(LogMutex());
    LogSlot() = std::move(log);
}

std::string CastLogFile() { return Log()->CurrentFile(); }

}  // namespace crest::cast
