#include "shell/comm_log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <mutex>

#include "comm/comm_log.h"

namespace lectern {
namespace {

std::mutex g_comm_mutex;  // guards g_pCommLogger
std::shared_ptr<spdlog::logger> g_pCommLogger;

// The program's one writer of communication lines (the classroom hub's
// CommLog writes through the same logger): title, two blanks, text, secrets
// masked, heartbeats dropped.
crest::comm::CommLog& Writer() {
    static auto* writer =
        new crest::comm::CommLog(crest::comm::MakeSpdlogCommSink(kCommLoggerName));
    return *writer;
}

}  // namespace

std::string CommLogFileName(const std::string& log_dir, const crest::log::LocalTime& time) {
    char name[64];
    std::snprintf(name, sizeof(name), "Communicate-%d%02d%02d.log", time.year, time.month,
                  time.day);
    return log_dir + "/" + name;
}

bool CreateCommLogger(const std::string& log_dir, const crest::log::Clock& clock,
                      CommLogOptions options) {
    std::shared_ptr<spdlog::logger> logger;
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            CommLogFileName(log_dir, clock.Now()), options.max_file_size, options.max_files, false);
        logger = std::make_shared<spdlog::logger>(kCommLoggerName, std::move(sink));
        logger->set_level(spdlog::level::info);
        // Registered by name, so the classroom hub's log sink finds it.
        spdlog::drop(kCommLoggerName);
        spdlog::register_logger(logger);
    } catch (const std::exception&) {
        logger.reset();
    }
    std::lock_guard lock(g_comm_mutex);
    g_pCommLogger = logger;
    return logger != nullptr;
}

void WriteCommLog(std::string_view title, std::string_view text) {
    try {
        Writer().Write(title, text);
    } catch (const std::exception&) {
        // A full disk must not stop the classroom traffic.
    }
}

std::shared_ptr<spdlog::logger> CommLogger() {
    std::lock_guard lock(g_comm_mutex);
    return g_pCommLogger;
}

}  // namespace lectern
