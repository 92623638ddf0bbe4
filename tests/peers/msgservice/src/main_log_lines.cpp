/*
 * Registers itself with glog for its whole lifetime and copies each message into a list under a
 * mutex. Tests read that list or poll it while other threads log.
 */
#include "msgservice_peer/main_log_lines.h"

#include "harness/wait_until.h"

namespace crest::peer {

MainLogLines::MainLogLines() { google::AddLogSink(this); }

MainLogLines::~MainLogLines() { google::RemoveLogSink(this); }

void MainLogLines::send(google::LogSeverity, const char*, const char*, int, const std::tm*,
                        const char* message, size_t length) {
    // The text is taken by its length, because glog does not promise a terminating zero.
    std::lock_guard lock(mutex_);
    lines_.emplace_back(message, length);
}

std::vector<std::string> MainLogLines::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

int MainLogLines::Count(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const std::string& line : lines_) count += line.find(fragment) != std::string::npos;
    return count;
}

bool MainLogLines::WaitForCount(const std::string& fragment, int count,
                                std::chrono::milliseconds limit) const {
    // Count takes and releases the mutex on each poll, so send can add lines in between.
    return crest::harness::WaitUntil([&] { return Count(fragment) >= count; }, limit,
                                     std::chrono::milliseconds(10));
}

}  // namespace crest::peer
