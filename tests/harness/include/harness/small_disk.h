#pragma once
// A small file system of a test's own: a tmpfs of `bytes` mounted on a
// folder, to fill up and see what a full disk does to the code under test.
// Mounting needs the right to (root, as the test machines run the tests);
// elsewhere ok() is false and error() says why, for the test to skip.

#include <cstddef>
#include <string>

namespace crest::harness {

class SmallDisk {
  public:
    // Makes `folder` (when missing) and mounts the tmpfs on it.
    SmallDisk(std::string folder, std::size_t bytes);
    ~SmallDisk();  // unmounts; what lay on the disk goes with it
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return folder_; }

    // Writes a file of zeros until the disk takes no more (the file stays).
    bool Fill();

  private:
    std::string folder_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace crest::harness
