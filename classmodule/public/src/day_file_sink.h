#pragma once
// A file sink that writes each line into the file of the line's local date:
// "<dir>/<stem>_YYYY-MM-DD<ext>" for the base path "<dir>/<stem><ext>". The
// day comes from the line's own time stamp, so an injected clock decides it.
// Missing folders are created; files are appended to, never truncated. The
// base sink's mutex serialises writes.

#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>

#include <mutex>
#include <string>

namespace deskpanel {

class DayFileSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    explicit DayFileSink(std::string base_path);

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

  private:
    std::string base_path_;
    std::string current_;  // the file open now, empty when none
    spdlog::details::file_helper file_;
};

}  // namespace deskpanel
