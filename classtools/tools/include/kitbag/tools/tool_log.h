#pragma once
// Where the subject tools write their log lines. The library that opens them
// points it at its daily log; until then lines go to the process log.

#include <functional>
#include <string>

namespace kitbag::tools {

using ToolLog = std::function<void(const std::string& line)>;

// Replaces the log; an empty function restores the default.
void SetToolLog(ToolLog log);
void WriteToolLog(const std::string& line);

}  // namespace kitbag::tools
