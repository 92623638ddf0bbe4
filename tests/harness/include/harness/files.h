#pragma once

#include <string>

namespace crest::harness {

// Whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Writes (replaces) the file; false on failure.
bool WriteFile(const std::string& path, const std::string& bytes);
// The last `max_bytes` of a file, for failure messages.
std::string ReadFileTail(const std::string& path, std::size_t max_bytes = 4000);

}  // namespace crest::harness
