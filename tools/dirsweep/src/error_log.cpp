/*
 * Appends failure lines to a log file whose name carries the current local date, so a new file
 * starts each day. Every write works out the path afresh, opens the file, adds one line and closes
 * it, so no handle is held between failures.
 */
#include "dirsweep/error_log.h"

#include <ctime>
#include <fstream>

namespace dirsweep {
namespace {

std::tm LocalTime(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Gives an empty text if the result does not fit the 64 bytes; the patterns used here need 10 and
// 19 characters.
std::string Format(const std::tm& tm, const char* pattern) {
    char buffer[64];
    std::size_t n = std::strftime(buffer, sizeof(buffer), pattern, &tm);
    return std::string(buffer, n);
}

}  // namespace

ErrorLog::ErrorLog(std::string folder, Clock clock)
    : folder_(std::move(folder)), clock_(std::move(clock)) {}

std::string ErrorLog::PathForNow() const {
    std::string path = folder_;
    // An empty folder stays empty, which makes the path relative to the working directory.
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "ErrMessage(" + Format(LocalTime(clock_()), "%Y-%m-%d") + ").log";
}

void ErrorLog::Write(int number, const std::string& where, const std::string& description) const {
    std::ofstream out(PathForNow(), std::ios::app);
    if (!out) return;
    out << Format(LocalTime(clock_()), "%Y-%m-%d %H:%M:%S") << " Error:" << number << " " << where
        << "->" << description << "\n";
}

}  // namespace dirsweep
