#pragma once
// Where the prompt and waiting windows write their log lines.

#include <functional>
#include <string>

namespace crest::dialogs {

// Receives one log line. An empty function means the program's main log
// (glog, INFO), which the teacher program sets up; a deliverable with a log
// of its own passes its writer, one without a log passes a function that
// does nothing.
using LogFn = std::function<void(const std::string& line)>;

void WriteLog(const LogFn& log, const std::string& line);

}  // namespace crest::dialogs
