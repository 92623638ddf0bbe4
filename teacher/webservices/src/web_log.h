#pragma once
// Lines of the platform client in the main log, with tokens and passwords
// masked before they leave the call. Each line carries the file and line of
// its caller.

#include <source_location>
#include <string_view>

namespace lectern {

void WebLogInfo(std::string_view line,
                std::source_location where = std::source_location::current());
void WebLogError(std::string_view line,
                 std::source_location where = std::source_location::current());

}  // namespace lectern
