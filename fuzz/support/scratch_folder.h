#pragma once
// A folder of a fuzz target's own under $TMPDIR (/tmp when unset), removed
// with everything in it when the object goes: a target keeps one for the
// whole run as a static, so the folder is gone when the run ends.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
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
    // Writes `bytes` as the file `name` (replacing it); its path, or empty
    // when it could not be written whole.
    std::string Write(const std::string& name, std::string_view bytes) const {
        const std::string path = File(name);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return {};
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written ? path : std::string();
    }

  private:
    std::string path_;
};

}  // namespace crest::fuzz
