/*
 * Keeps communication log lines in memory so that a test can look at what was logged. The sink and
 * its reader share one Lines object guarded by its own mutex: the CommLog owns the sink, while
 * MemoryLog holds a second reference through which it searches or copies the lines.
 */
#pragma once
// A communication log sink that keeps its lines, for tests.

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/comm_log.h"

namespace crest::comm::testing {

class MemorySink : public CommLogSink {
  public:
    struct Lines {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    explicit MemorySink(std::shared_ptr<Lines> lines) : lines_(std::move(lines)) {}
    void WriteLine(std::string_view line) override {
        std::lock_guard lock(lines_->mutex);
        lines_->lines.emplace_back(line);
    }

  private:
    std::shared_ptr<Lines> lines_;
};

// A CommLog whose lines can be searched.
struct MemoryLog {
    // Declared before log: members are initialised in order, and log's initialiser hands this
    // pointer to the sink.
    std::shared_ptr<MemorySink::Lines> lines = std::make_shared<MemorySink::Lines>();
    CommLog log{std::make_unique<MemorySink>(lines)};

    bool Contains(const std::string& fragment) {
        std::lock_guard lock(lines->mutex);
        return std::any_of(lines->lines.begin(), lines->lines.end(), [&](const std::string& l) {
            return l.find(fragment) != std::string::npos;
        });
    }
    std::vector<std::string> All() {
        std::lock_guard lock(lines->mutex);
        return lines->lines;
    }
};

}  // namespace crest::comm::testing
