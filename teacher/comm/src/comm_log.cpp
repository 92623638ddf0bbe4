/*
 * Writes titled log lines to a sink after masking known secrets in them. Secrets are registered
 * through AddSecret and affect only lines written afterwards; the sink made here passes each line
 * to a named spdlog logger.
 */
#include "comm/comm_log.h"

#include <spdlog/spdlog.h>

#include "comm/comm_mask.h"

namespace crest::comm {
namespace {

class SpdlogCommSink final : public CommLogSink {
  public:
    explicit SpdlogCommSink(std::string name) : name_(std::move(name)) {}
    void WriteLine(std::string_view line) override {
        // The logger is looked up for each line, so it may be registered later; until then lines
        // are dropped.
        if (auto logger = spdlog::get(name_)) {
            logger->info("{}", line);
            logger->flush();
        }
    }

  private:
    std::string name_;
};

}  // namespace

std::unique_ptr<CommLogSink> MakeSpdlogCommSink(std::string logger_name) {
    return std::make_unique<SpdlogCommSink>(std::move(logger_name));
}

CommLog::CommLog(std::unique_ptr<CommLogSink> sink) : sink_(std::move(sink)) {}

void CommLog::AddSecret(std::string value) {
    if (value.empty()) return;
    std::lock_guard lock(secrets_mutex_);
    secrets_.push_back(std::move(value));
}

void CommLog::Write(std::string_view title, std::string_view text) {
    if (!sink_) return;
    // Only the text is checked for the heartbeat word, not the title.
    if (text.find("HeartBeat") != std::string_view::npos) return;
    std::string line(title);
    line += "  ";
    line += text;
    std::vector<std::string> secrets;
    {
        // Masking and writing work on a copy, so a slow sink does not hold up AddSecret.
        std::lock_guard lock(secrets_mutex_);
        secrets = secrets_;
    }
    sink_->WriteLine(MaskCommText(line, secrets));
}

}  // namespace crest::comm
