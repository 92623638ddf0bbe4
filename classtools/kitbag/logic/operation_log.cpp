/*
 * Formats printf-style lines into a daily log file under one process-wide folder. The folder
 * string is shared state behind a mutex, and falls back to MyLog in the data folder when read
 * while empty. A write takes its own copy of the folder first, so a changed folder applies from
 * the next line on.
 */
#include "kitbag/operation_log.h"

#include <cstdarg>
#include <mutex>

#include "common/log/daily_log.h"
#include "platform/proc/folders.h"

namespace kitbag {

namespace {

std::mutex& FolderMutex() {
    static std::mutex m;
    return m;
}
// Guarded by FolderMutex(); empty until set or first read.
std::string& FolderValue() {
    static std::string folder;
    return folder;
}

}  // namespace

std::string LogFolder() {
    std::lock_guard<std::mutex> lock(FolderMutex());
    if (FolderValue().empty()) FolderValue() = crest::proc::DataFolder() + "/MyLog";
    return FolderValue();
}

void SetLogFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(FolderMutex());
    FolderValue() = folder;
}

int WriteOperationLog(const char* format, ...) {
    crest::log::DailyLogOptions options;
    options.folder = LogFolder();
    options.file_pattern = "Kitbag_%Y%m%d.log";
    options.tag = "[Kitbag]";
    const crest::log::DailyLog log(options);
    va_list args;
    va_start(args, format);
    const int result = log.VWritef(format, args);
    va_end(args);
    return result;
}

}  // namespace kitbag
