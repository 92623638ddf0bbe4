/*
 * Keeps one spdlog logger for the module, writing through a DayFileSink below a chosen folder.
 * SetLogFolder comes first and InitLogger then builds and registers the logger; until that has
 * succeeded, WriteLogLine drops its lines. Folder, clock and logger sit in one LoggerState behind
 * a single mutex. Each line is masked and stamped with the time of the configured clock, and
 * ShutdownLogger ends the logging until the next InitLogger.
 */
#include "deskpanel/module_logger.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "common/log/mask.h"
#include "day_file_sink.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

struct LoggerState {
    std::mutex mutex;  // guards everything below
    std::string folder;
    std::shared_ptr<const crest::log::Clock> clock = crest::log::DefaultClock();
    std::shared_ptr<spdlog::logger> logger;
};

// Never deleted, so the mutex still exists when DropAtExit calls ShutdownLogger during process
// exit, whatever order the statics are destroyed in.
LoggerState& State() {
    static LoggerState* state = new LoggerState;  // lives until the process ends
    return *state;
}

// std::tm counts years from 1900 and months from 0, so 5 March 2024 becomes tm_year 124 and tm_mon
// 2. The milliseconds are added afterwards because time_t from mktime holds whole seconds.
spdlog::log_clock::time_point ToTimePoint(const crest::log::LocalTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // A negative value makes mktime work out itself whether daylight saving time applies; 0 would
    // shift summer times by the saving.
    tm.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&tm);
    return spdlog::log_clock::from_time_t(seconds) + std::chrono::milliseconds(t.millisecond);
}

// Drops the logger when this code goes: at dlclose of the library that holds
// it, or at exit. Made after the logger registry (InitLogger touches the
// registry first), so its exit hook runs before the registry's destructor; an
// ELF destructor would run after it, on freed memory.
struct DropAtExit {
    ~DropAtExit() { ShutdownLogger(); }
};

}  // namespace

void SetLogFolder(std::string folder) {
    for (char& c : folder) {
        if (c == '\\') c = '/';
    }
    std::lock_guard<std::mutex> lock(State().mutex);
    // Only stored here: a running logger keeps its old path until InitLogger is called again.
    State().folder = std::move(folder);
}

std::string LogFolder() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().folder;
}

void SetLoggerClock(std::shared_ptr<const crest::log::Clock> clock) {
    std::lock_guard<std::mutex> lock(State().mutex);
    // A null clock restores the default, so InitLogger and WriteLogLine can use the pointer
    // without checking it.
    State().clock = clock ? std::move(clock) : crest::log::DefaultClock();
}

std::string LogBasePath(std::string_view folder) {
    std::string base(folder);
    for (char& c : base) {
        if (c == '\\') c = '/';
    }
    return base + "/Develop/logs/log.log";
}

// Puts the date between stem and extension: "/d/Develop/logs/log.log" on 5 March 2024 gives
// "/d/Develop/logs/log_2024-03-05.log". The zero padding keeps names in date order when sorted as
// text.
std::string DayFileFor(std::string_view base_path, const crest::log::LocalTime& time) {
    const fs::path base{std::string(base_path)};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", time.year, time.month, time.day);
    const std::string name = base.stem().string() + "_" + date + base.extension().string();
    return (base.parent_path() / name).string();
}

// Deletes nothing while the folder holds fewer than eight ".log" files; from eight on it removes
// them all except keep_name. With eight files, one of them keep_name, seven go and 7 is returned.
// A file that cannot be removed is left out of the count.
int ClearOldLogs(const std::string& folder, const std::string& keep_name) {
    std::error_code ec;
    // Paths are collected first and removed after the walk, so the count is known before anything
    // is deleted.
    std::vector<fs::path> logs;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".log" && it->is_regular_file(ec)) logs.push_back(it->path());
    }
    if (logs.size() < 8) return 0;
    int deleted = 0;
    for (const auto& path : logs) {
        if (path.filename() == keep_name) continue;
        if (fs::remove(path, ec)) ++deleted;
    }
    return deleted;
}

void InitLogger() {
    LoggerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The old logger has to leave the registry first, since register_logger throws when the name
    // is already taken.
    spdlog::drop(kModuleLoggerName);
    state.logger.reset();
    // With no folder set, logging stays off, and a logger from an earlier call is already gone.
    if (state.folder.empty()) return;
    const std::string base = LogBasePath(state.folder);
    try {
        auto sink = std::make_shared<DayFileSink>(base);
        auto logger = std::make_shared<spdlog::logger>(kModuleLoggerName, sink);
        logger->set_formatter(std::make_unique<spdlog::pattern_formatter>(
            "[%Y-%m-%d %H:%M:%S.%e %l %s %! %#] %v", spdlog::pattern_time_type::local));
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::info);
        logger->set_error_handler([](const std::string&) {});  // a line that fails is dropped
        spdlog::register_logger(logger);
        // Constructed once, by the first call that gets this far; later calls reuse the same exit
        // hook.
        static const DropAtExit drop_at_exit;
        state.logger = std::move(logger);
    } catch (const spdlog::spdlog_ex&) {
        return;  // the library goes on without its log
    }
    const std::string today = DayFileFor(base, state.clock->Now());
    // Still under state.mutex, which is not recursive: ClearOldLogs must not log through
    // WriteLogLine, or it would lock the mutex a second time.
    ClearOldLogs(fs::path(base).parent_path().string(), fs::path(today).filename().string());
}

bool LoggerReady() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().logger != nullptr;
}

void ShutdownLogger() {
    std::lock_guard<std::mutex> lock(State().mutex);
    spdlog::drop(kModuleLoggerName);
    State().logger.reset();
}

void WriteLogLine(const char* file, int line, const char* routine, std::string_view message) {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<const crest::log::Clock> clock;
    {
        // The lock covers only the copying of the two pointers, so masking and writing do not hold
        // up other threads. The local reference also keeps the logger alive if ShutdownLogger runs
        // in the meantime.
        std::lock_guard<std::mutex> lock(State().mutex);
        logger = State().logger;
        clock = State().clock;
    }
    if (!logger) return;
    const std::string masked = crest::log::MaskSecrets(message);
    try {
        logger->log(ToTimePoint(clock->Now()), spdlog::source_loc{file, line, routine},
                    spdlog::level::info, spdlog::string_view_t(masked.data(), masked.size()));
    } catch (...) {
        // a log line that cannot be written is dropped
    }
}

}  // namespace deskpanel
