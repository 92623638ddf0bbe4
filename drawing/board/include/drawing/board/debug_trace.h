#pragma once
// Progress lines of the entities, the stand-in for the debugger output: they
// go to a sink that tests or a debugging session may set, and nowhere else.

#include <functional>
#include <string_view>

namespace crest::ink {

void DebugTrace(std::string_view line);
// Null sink (the default) drops the lines.
void SetDebugTraceSink(std::function<void(std::string_view)> sink);

}  // namespace crest::ink
