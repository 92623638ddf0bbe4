/*
 * Runs the module's logger on a temporary folder and a fixed clock while one object lives, and
 * reads back what it wrote. Has builds on Messages, Text and File, and the file is read anew each
 * time, so new lines are seen.
 */
#include "log_capture.h"

#include <algorithm>
#include <sstream>

#include "deskpanel/module_logger.h"
#include "harness/files.h"

namespace deskpanel::testing {

LogCapture::LogCapture()
    : dir_("dplog"),
      clock_(std::make_shared<crest::log::FixedClock>(
          crest::log::LocalTime{2024, 3, 1, 8, 30, 0, 5})) {
    // Clock and folder are set before the logger starts on them.
    SetLoggerClock(clock_);
    SetLogFolder(dir_.path());
    InitLogger();
}

LogCapture::~LogCapture() {
    // Members outlive this body, so the logger stops before its folder goes.
    ShutdownLogger();
    SetLoggerClock(nullptr);
    SetLogFolder("");
}

std::string LogCapture::File() const { return DayFileFor(LogBasePath(dir_.path()), clock_->Now()); }

std::string LogCapture::Text() const { return crest::harness::ReadFile(File()); }

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> messages;
    std::istringstream lines(Text());
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t end = line.find("] ");
        messages.push_back(end == std::string::npos ? line : line.substr(end + 2));
    }
    return messages;
}

bool LogCapture::Has(const std::string& text) const {
    const auto messages = Messages();
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}

}  // namespace deskpanel::testing
