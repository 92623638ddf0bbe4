#pragma once
// The files the component writes in its folder: the dated error log and the
// engine's trace log in "ErrLog", and the transports' trace files in "Log".
// Every write opens, appends and closes; failures are silent.

#include <memory>
#include <string>
#include <string_view>

#include "common/log/clock.h"

namespace hubcast {

class ComponentLogs {
  public:
    ComponentLogs(std::string folder,
                  std::shared_ptr<const crest::log::Clock> clock = crest::log::DefaultClock());

    // "now" as every error text and trace line shows it: "YYYY-MM-DD HH:MM:SS".
    std::string Now() const;
    // "ErrLog/ErrMessage(YYYY-MM-DD).log": the text and CR LF.
    void WriteErrorMessage(std::string_view text) const;
    // "ErrLog/EnetMessage(YYYY-MM-DD).log": now, the text and CR LF.
    void WriteEnetMessage(std::string_view text) const;
    // "Log/<file>": "HH时MM分SS秒: ", the text and CR LF.
    void WriteTransportTrace(std::string_view file, std::string_view text) const;

    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    std::shared_ptr<const crest::log::Clock> clock_;
};

// The folder of the library that holds this code when it is writable, else
// the suite's data folder.
std::string ComponentFolder();

}  // namespace hubcast
