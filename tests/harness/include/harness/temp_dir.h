#pragma once

#include <string>

namespace crest::harness {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when
// the object goes. Set CRESTHALL_KEEP_TEMP=1 to keep it for a post-mortem.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "crest");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string File(const std::string& name) const;

  private:
    std::string path_;
};

}  // namespace crest::harness
