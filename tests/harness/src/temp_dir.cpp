/*
 * Makes a uniquely named folder under TMPDIR or /tmp and removes it with its contents at the end
 * of the object's life.
 */
#include "harness/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace crest::harness {

TempDir::TempDir(const std::string& prefix) {
    const char* base = ::getenv("TMPDIR");
    std::string root = (base && *base) ? base : "/tmp";
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    std::string pattern = root + "/" + prefix + ".XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, NUL-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // path_ stays empty on failure, which callers can test.
    if (::mkdtemp(buf.data())) path_ = buf.data();
}

TempDir::~TempDir() {
    const char* keep = ::getenv("CRESTHALL_KEEP_TEMP");
    // "1" keeps the folder for inspection; unset, empty or "0" removes it.
    if (path_.empty() || (keep && *keep && std::string(keep) != "0")) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const { return path_ + "/" + name; }

}  // namespace crest::harness
