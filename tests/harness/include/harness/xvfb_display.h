#pragma once
// A private Xvfb server for tests that draw into a real X window.

#include <sys/types.h>

#include <string>

namespace crest::harness {

class XvfbDisplay {
  public:
    // Starts Xvfb with one screen of `screen` (WxHxDepth) on a free display
    // number; check ok() (false when Xvfb is missing or did not come up, with
    // the reason in error()).
    explicit XvfbDisplay(const std::string& screen = "1280x800x24");
    ~XvfbDisplay();

    bool ok() const { return pid_ > 0; }
    const std::string& name() const { return name_; }
    const std::string& error() const { return error_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
};

}  // namespace crest::harness
