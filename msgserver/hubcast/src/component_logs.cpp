/*
 * Formats the component's log lines and picks the folder they go to. Each write builds a
 * short-lived DailyLog from the folder and the shared clock, so no file state is kept between
 * calls. The write results are dropped, so logging cannot report a failure to its caller.
 */
#include "hubcast/component_logs.h"

#include <unistd.h>

#include <cstdio>

#include "common/log/daily_log.h"
#include "common/log/daily_log_kinds.h"
#include "platform/com/module.h"
#include "platform/proc/folders.h"

namespace hubcast {
namespace {

std::string Join(const std::string& folder, std::string_view name) {
    // "/" and "Log" give "/Log", and "/a" gives "/a/Log"; an empty folder leaves the name
    // relative.
    if (folder.empty() || folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

}  // namespace

ComponentLogs::ComponentLogs(std::string folder, std::shared_ptr<const crest::log::Clock> clock)
    : folder_(std::move(folder)), clock_(std::move(clock)) {}

std::string ComponentLogs::Now() const {
    const crest::log::LocalTime t = clock_->Now();
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

void ComponentLogs::WriteErrorMessage(std::string_view text) const {
    crest::log::DailyLog log(crest::log::ErrLogOptions(folder_, "ErrMessage(%Y-%m-%d).log"),
                             clock_);
    (void)log.Write(text);
}

void ComponentLogs::WriteEnetMessage(std::string_view text) const {
    crest::log::DailyLog log(crest::log::ErrLogOptions(folder_, "EnetMessage(%Y-%m-%d).log"),
                             clock_);
    (void)log.Write(Now() + std::string(text));
}

void ComponentLogs::WriteTransportTrace(std::string_view file, std::string_view text) const {
    crest::log::DailyLogOptions options;
    options.folder = Join(folder_, "Log");
    options.file_pattern = std::string(file);
    // The prefix built below supplies the time instead.
    options.timestamp = false;
    options.line_end = "\r\n";
    const crest::log::LocalTime t = clock_->Now();
    char prefix[32];
    std::snprintf(prefix, sizeof(prefix), "%02d时%02d分%02d秒: ", t.hour, t.minute, t.second);
    (void)crest::log::DailyLog(options, clock_).Write(prefix + std::string(text));
}

std::string ComponentFolder() {
    // This function's own address identifies the library that contains it.
    std::string path = crest::com::LibraryPathOf(reinterpret_cast<const void*>(&ComponentFolder));
    const auto slash = path.rfind('/');
    // "libx.so" has no slash and gives "."; "/libx.so" gives an empty string, which the next line
    // turns into "/".
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (folder.empty()) folder = "/";
    if (::access(folder.c_str(), W_OK) == 0) return folder;
    return crest::proc::DataFolder();
}

}  // namespace hubcast
