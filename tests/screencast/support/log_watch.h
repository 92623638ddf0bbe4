#pragma once
// What the receiver's daily log gained while a test ran, and file reading.

#include <cstddef>
#include <string>

namespace crest::cast::testing {

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// How often `what` stands in `text`.
std::size_t CountOf(const std::string& text, const std::string& what);

// Remembers how long today's log is when made; Added() is what came since.
class LogWatch {
  public:
    LogWatch();
    std::string Added() const;
    // Lines added.
    std::size_t Lines() const;

  private:
    std::size_t start_;
};

}  // namespace crest::cast::testing
