#pragma once
// A file written beside its target under a temporary name, which becomes the
// target only when Commit is called: a write that fails half-way leaves no
// half-written file, and the target keeps what it held.

#include <string>
#include <string_view>

namespace lectern {

class ReplacingFile {
  public:
    explicit ReplacingFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the temporary file could not be made (see error()).
    bool ok() const { return fd_ >= 0; }
    bool Write(std::string_view bytes);
    // Closes the file and renames it to the target; false when that failed.
    bool Commit();
    // The system's text for the last failure.
    const std::string& error() const { return error_; }

  private:
    bool Fail();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    std::string error_;
};

}  // namespace lectern
