/*
 * Measures what a log gained by remembering its byte length at construction and later cutting that
 * many bytes off a fresh read.
 */
#include "log_watch.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "screencast/cast_log.h"

namespace crest::cast::testing {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character after each hit, so overlapping hits count: "aa" stands
    // twice in "aaa".
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

LogWatch::LogWatch() : start_(ReadFile(CastLogFile()).size()) {}

std::string LogWatch::Added() const {
    const std::string all = ReadFile(CastLogFile());
    // A log no longer than at the start yields an empty string.
    return all.size() > start_ ? all.substr(start_) : std::string();
}

std::size_t LogWatch::Lines() const {
    const std::string added = Added();
    return static_cast<std::size_t>(std::count(added.begin(), added.end(), '\n'));
}

}  // namespace crest::cast::testing
