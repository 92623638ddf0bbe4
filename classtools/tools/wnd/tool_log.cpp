#include "kitbag/tools/tool_log.h"

#include <spdlog/spdlog.h>

#include <mutex>

namespace kitbag::tools {
namespace {

std::mutex logMutex;  // guards theLog
ToolLog theLog;

}  // namespace

void SetToolLog(ToolLog log) {
    std::lock_guard lock(logMutex);
    theLog = std::move(log);
}

void WriteToolLog(const std::string& line) {
    ToolLog log;
    {
        std::lock_guard lock(logMutex);
        log = theLog;
    }
    if (log)
        log(line);
    else
        spdlog::info("[Kitbag]: {}", line);
}

}  // namespace kitbag::tools
