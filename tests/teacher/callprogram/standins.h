#pragma once
// Where the tests find the stand-ins of the class module and the
// group-teaching view (a program folder of their own, with "Interactive"),
// and what those recorded.

#include <cstdlib>
#include <string>
#include <vector>

#include "recorder/recorded.h"

namespace calltest {

// The stand-ins' program folder, with a trailing '/'.
inline std::string StandinFolder() {
    const char* dir = std::getenv("CALLTEST_STANDINS");
    return std::string(dir != nullptr ? dir : ".") + "/";
}

// The build's program folder, with the real subject tools.
inline std::string ProgramFolder() {
    const char* dir = std::getenv("CRESTHALL_PROGRAM_DIR");
    return std::string(dir != nullptr ? dir : ".") + "/";
}

// The records of a stand-in's file: the export's name first.
inline std::vector<std::vector<std::string>> Recorded(const std::string& file) {
    return crest::recorder::ReadRecorded(file);
}

}  // namespace calltest
