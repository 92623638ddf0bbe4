#pragma once
// A material file opened for reading in pieces. Only a regular file is
// taken: a named pipe, a device or a folder is refused before anything is
// read, so a conversion never waits on one.

#include <cstddef>
#include <string>

namespace deskpanel {

// Bytes read at a time from a text material.
inline constexpr std::size_t kTextPieceBytes = 64 * 1024;

class TextSource {
  public:
    explicit TextSource(const std::string& path);
    ~TextSource();
    TextSource(const TextSource&) = delete;
    TextSource& operator=(const TextSource&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Up to `size` bytes; 0 at the end or after an error.
    std::size_t Read(char* data, std::size_t size);
    // Reads until `size` bytes are in or the file ends; the count read.
    std::size_t ReadFull(char* data, std::size_t size);
    bool Rewind();

  private:
    int fd_ = -1;
};

}  // namespace deskpanel
