#pragma once
// A folder of a fuzz target's own under $TMPDIR (/tmp when unset), removed
// with everything in it when the object goes: a target keeps one for the
// whole run as a static, so the folder is gone when the run ends.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace crest::fuzz {

class ScratchFolder {
  public:
    // `label` names the folder ("<label>.XXXXXX"); empty path() when it
    // could not be made.
    explicit ScratchFolder(const std::string& label) {
        const char* base = getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + label + ".XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    // `name` inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace crest::fuzz
