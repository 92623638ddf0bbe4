#pragma once
// The class module's log in a folder of its own for one test, on a fixed clock.

#include <memory>
#include <string>
#include <vector>

#include "common/log/clock.h"
#include "harness/temp_dir.h"

namespace deskpanel::testing {

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();

    const std::string& folder() const { return dir_.path(); }
    crest::log::FixedClock& clock() { return *clock_; }
    // The day file of the fixed clock's date.
    std::string File() const;
    // Its whole text, and its lines' messages (after "] ").
    std::string Text() const;
    std::vector<std::string> Messages() const;
    // True when a message equals `text`.
    bool Has(const std::string& text) const;

  private:
    crest::harness::TempDir dir_;
    std::shared_ptr<crest::log::FixedClock> clock_;
};

}  // namespace deskpanel::testing
